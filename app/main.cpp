#include <cstdio>

int main() {
    std::printf("toybox\n");
    return 0;
}
