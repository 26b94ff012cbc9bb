/*
 * Program entry: the exit code is whatever GameMain returns.
 */
#include "src/Base/GameMain.h"

int main()
{
    return GameMain();
}
