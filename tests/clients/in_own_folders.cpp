// in_own_folders COMMAND [ARGUMENT...]
// Runs a test that is no test program of its own with the folders that every test program has (support/own_folders.cpp):
// they are made before the command runs and taken away after it ends.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: in_own_folders COMMAND [ARGUMENT...]\n");
        return EXIT_FAILURE;
    }
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return EXIT_FAILURE;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
