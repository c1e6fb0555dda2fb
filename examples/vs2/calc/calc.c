/* l‘¥‰‰Z */
#include "calc.h"

int calc_add(int a, int b) { return a + b; }
int calc_sub(int a, int b) { return a - b; }

/* Š|‚¯Z
   (Œ…‚ ‚Ó‚ê‚ÍŒ©‚È‚¢) */
int calc_mul(int a, int b)
{
    return a * b;
}

// ƒ[ƒœZ‚Í 0 ‚ğ•Ô‚·
int calc_div(int a, int b)
{
    return b == 0 ? 0 : a / b;
}
