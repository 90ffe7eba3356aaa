// The bare loop as a program of its own: what a whole renaming command costs
// at the least, process start included, to set beside velmora-cli and the
// peers. Usage: velmora_bare_loop DIR
#include "bench/bare_pass.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: velmora_bare_loop DIR\n", stderr);
        return 2;
    }
    velmora::bench::barePass(argv[1]);
    return 0;
}
