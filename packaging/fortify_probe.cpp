// SPDX-License-Identifier: MIT
// A copy whose length only the run knows into a buffer whose size the compiler knows: the kind of
// call _FORTIFY_SOURCE guards. The program itself makes no call the compiler can check, so
// hardening-check sees the build's fortification here.
#include <cstddef>
#include <cstring>

int main(int argc, char* argv[])
{
    char buffer[16] {};
    std::memcpy(buffer, argv[0], static_cast<std::size_t>(argc));
    return buffer[0];
}
