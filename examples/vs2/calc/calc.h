/* calc.h: “d‘ì‚ÌŠÖ” */
#ifndef CALC_H
#define CALC_H

int calc_add(int a, int b);
int calc_sub(int a, int b);
int calc_mul(int a, int b);
int calc_div(int a, int b);
int calc_mod(int a, int b);

#endif
