#include "report/chart_spool.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// A chunk is its points, each the 8 bytes of its hours, the 4 bytes of its label's length and
// the label, followed by the 4 bytes of the points' length, so that chunks read from the end.

template <typename T>
void AppendRaw(std::string& bytes, T value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
T ReadRaw(const std::string& bytes, std::size_t& at) {
    T value;
    if (bytes.size() - at < sizeof value) throw std::out_of_range("chart chunk cut short");
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

}  // namespace

// About 3,000 points; beyond them they go to a file.
ChartSpool::ChartSpool() : points_(64 * 1024) { chunk_.reserve(kChunkPoints); }

void ChartSpool::Add(const TVantorData& record) {
    if (std::optional<ChartPoint> point = ChartPointOf(record)) chunk_.push_back(std::move(*point));
    if (chunk_.size() == kChunkPoints) Spill();
}

// Written oldest first within the chunk, as the chunks are read back from the last.
void ChartSpool::Spill() {
    std::string bytes;
    for (auto point = chunk_.rbegin(); point != chunk_.rend(); ++point) {
        AppendRaw(bytes, point->hours);
        AppendRaw(bytes, static_cast<uint32_t>(point->label.size()));
        bytes += point->label;
    }
    AppendRaw(bytes, static_cast<uint32_t>(bytes.size()));
    points_.Append(bytes);
    chunk_.clear();
}

void ChartSpool::ForEachOldestFirst(const std::function<void(const ChartPoint&)>& write) {
    if (!chunk_.empty()) Spill();
    std::string bytes;
    ChartPoint point;
    for (uint64_t end = points_.Size(); end > 0;) {
        constexpr std::size_t kTrailer = sizeof(uint32_t);
        if (end < kTrailer) throw std::out_of_range("chart chunk cut short");
        points_.ReadAt(end - kTrailer, kTrailer, bytes);
        std::size_t at = 0;
        const auto length = ReadRaw<uint32_t>(bytes, at);
        if (length > end - kTrailer) throw std::out_of_range("chart chunk cut short");
        end -= kTrailer + length;
        points_.ReadAt(end, length, bytes);
        for (at = 0; at < bytes.size();) {
            point.hours = ReadRaw<double>(bytes, at);
            const auto labelSize = ReadRaw<uint32_t>(bytes, at);
            if (bytes.size() - at < labelSize) throw std::out_of_range("chart chunk cut short");
            point.label.assign(bytes, at, labelSize);
            at += labelSize;
            write(point);
        }
    }
}
