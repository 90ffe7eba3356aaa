// Makes a fixture the way a camera's or a script's files arrive: one empty
// file after another, in ascending order, each with open and close, by a
// process that is not the one measured. Names look like
// Photo-ABC_0000042.JPG (or all lower case with "lower").
// Usage: velmora_mkfiles DIR COUNT [lower]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "lower") != 0)) {
        std::fputs("usage: velmora_mkfiles DIR COUNT [lower]\n", stderr);
        return 2;
    }
    const int dirFd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    const unsigned long count = std::strtoul(argv[2], nullptr, 10);
    const char* format = argc == 4 ? "photo-abc_%07lu.jpg" : "Photo-ABC_%07lu.JPG";
    char name[64];
    for (unsigned long i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, format, i);
        const int fd = openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::perror(name);
            return 2;
        }
        close(fd);
    }
    close(dirFd);
    return 0;
}
