// evtx_floor headers|checksums FILE: the floor of reading a .evtx (WalkEvtxFloor) as a process
// of its own, to time beside vantor-report on the same file. Prints the chunks and records it
// walked.
#include <cstdio>
#include <string_view>

#include "evtx_floor_walk.h"

int main(int argc, char** argv) {
    const std::string_view how = argc == 3 ? argv[1] : "";
    if (how != "headers" && how != "checksums") {
        std::fprintf(stderr, "usage: evtx_floor headers|checksums FILE\n");
        return 2;
    }
    const EvtxFloorWalk walk = WalkEvtxFloor(argv[2], how == "checksums");
    if (!walk.read) {
        std::fprintf(stderr, "evtx_floor: cannot read %s\n", argv[2]);
        return 1;
    }
    std::printf("%llu chunks, %llu records", static_cast<unsigned long long>(walk.chunks),
                static_cast<unsigned long long>(walk.records));
    if (how == "checksums") {
        std::printf(", %llu checksums hold", static_cast<unsigned long long>(walk.sound));
    }
    std::printf("\n");
    return 0;
}
