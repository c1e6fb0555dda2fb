/*
 * 電卓サンプル: メインルーチン
 */
#include <stdio.h>
#include "calc.h"

// 起動時のあいさつ
static void greet(void)
{
    printf("calc 2.0\n"); /* 版数 */
}

int main(int argc, char *argv[])
{
    int a = 0, b = 0;
    greet();
    if (argc < 3) {
        fprintf(stderr, "usage: calc A B\n");
        return 1; // 引数が足りない
    }
    a = atoi(argv[1]);
    b = atoi(argv[2]);
    printf("%d\n", calc_add(a, b));
    return 0;
}
