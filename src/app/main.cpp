#include <cstdio>

int main() {
    std::puts("videopoker");
    return 0;
}
