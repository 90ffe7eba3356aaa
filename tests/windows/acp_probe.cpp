// Prints the ANSI code page this process runs with: the locale's under Wine,
// or UTF-8 (65001) where a manifest asks for it.
#include <windows.h>

#include <cstdio>

int main() {
    std::printf("%u\n", GetACP());
    return 0;
}
