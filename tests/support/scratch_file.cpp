/*
 * Names scratch files by process ID and given name, so that parallel test runs do not collide, and
 * writes bytes to a path. The constructor only makes the path; the file appears when someone
 * writes it.
 */
#include "support/scratch_file.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/process_id.h"

ScratchFile::ScratchFile(const std::string& name)
    : path_((std::filesystem::temp_directory_path() /
             ("vantor-" + std::to_string(ProcessId()) + "-" + name))
                .string()) {}

ScratchFile::~ScratchFile() {
    // A destructor must not throw, so a failed removal is passed over.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void WriteBytes(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also sees late write errors.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path);
}
