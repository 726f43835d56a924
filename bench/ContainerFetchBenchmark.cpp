// Container benchmark. Single-item fetch: every item of a bitmap-list file fetched one by
// one (OBLBMLGetItem, as a lazily loaded bitmap list does) against the floor of loading the
// same file whole; and one fetch from a file four times as long against one from the
// first, which stays the same when a fetch costs the same whatever the file's length.
// Every fetched bitmap is compared with the one of the whole load before anything is
// timed. Growth: adding items one by one, loading a whole file and clearing, per item, on
// lists of 64,000 items against lists of 1,000 (as many lists as make 64,000 items in
// all), which stays the same when the work per item does not grow with the items held.
//
//   container-fetch-benchmark [items of the smaller file]      (default 1200)
#include "bench/BenchTiming.h"
#include "obl/core/containers/oblcont.h"
#include "platform/rtl/FileSystem.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const AnsiString kFile = "C:\\pictures.bml";

// A bitmap-list file of `count` 16 x 16 pictures, each of its own colour.
void WriteList(int count, const AnsiString& name = kFile)
{
    TOBLBitmapList list(nullptr);
    for (int i = 0; i < count; ++i) {
        TBitmap picture;
        picture.SetPixelFormat(pf24bit);
        picture.SetSize(16, 16);
        picture.Canvas()->Brush()->SetColor(static_cast<TColor>((i * 2654435761u) & 0xFFFFFF));
        picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
        picture.Canvas()->SetPixels(i % 16, 3, clBlack);
        list.Items(list.Add(nullptr))->SetBitmap(&picture);
    }
    list.SaveToFile(name);
}

std::vector<BYTE> ImageOf(TBitmap* bitmap)
{
    TMemoryStream image;
    bitmap->SaveToStream(&image);
    const auto* bytes = static_cast<const BYTE*>(image.Memory());
    return std::vector<BYTE>(bytes, bytes + image.Size());
}

void LoadWhole()
{
    TOBLBitmapList list(nullptr);
    list.LoadFromFile(kFile);
}

void FetchEach(int count)
{
    TBitmap bitmap;
    for (int i = 0; i < count; ++i) OBLBMLGetItem(kFile, i, &bitmap);
}

void CheckSame(int count)
{
    TOBLBitmapList whole(nullptr);
    whole.LoadFromFile(kFile);
    if (whole.GetCount() != count) throw std::runtime_error("the whole load lost items");
    TBitmap bitmap;
    for (int i = 0; i < count; ++i) {
        OBLBMLGetItem(kFile, i, &bitmap);
        if (ImageOf(&bitmap) != ImageOf(whole.Items(i)->StoredBitmap()))
            throw std::runtime_error("item " + std::to_string(i) + " fetched differs from the whole load");
    }
}

// Seconds to fetch every item of a file of `count` items one by one.
double FetchEachSeconds(int count)
{
    WriteList(count);
    CheckSame(count);
    return bench::BestSecondsPerCall([&] { FetchEach(count); });
}

// ---- Growth -----------------------------------------------------------------------

constexpr int kGrowthItems = 64000;
constexpr int kSmallList = 1000;
constexpr int kGrowthRounds = 9;

using Lists = std::vector<std::unique_ptr<TOBLBitmapList>>;

// Seconds per item of `work` on lists of `count` items in one round: 64,000 / count lists
// are made and readied (untimed), `work` is timed on every one, and they are freed
// (untimed).
template <typename Ready, typename Work>
double RoundPerItem(int count, Ready& ready, Work& work)
{
    const int lists = kGrowthItems / count;
    Lists held;
    for (int i = 0; i < lists; ++i) {
        held.emplace_back(new TOBLBitmapList(nullptr));
        ready(*held.back(), count);
    }
    const bench::Clock::time_point start = bench::Clock::now();
    for (auto& list : held) work(*list, count);
    return bench::Seconds(start) / (static_cast<double>(lists) * count);
}

// The best per-item seconds of `work` on the large lists and on the small ones, their
// rounds taken in turn so that both meet the machine alike.
struct Growth {
    double large = 1e30, small = 1e30;
};
template <typename Ready, typename Work>
Growth PerItemSeconds(Ready&& ready, Work&& work)
{
    Growth best;
    for (int round = 0; round < kGrowthRounds; ++round) {
        best.large = std::min(best.large, RoundPerItem(kGrowthItems, ready, work));
        best.small = std::min(best.small, RoundPerItem(kSmallList, ready, work));
    }
    return best;
}

void AddItems(TOBLBitmapList& list, int count)
{
    for (int i = 0; i < count; ++i) list.Add(nullptr);
}

AnsiString GrowthFile(int count) { return "C:\\growth" + IntToStr(count) + ".bml"; }

std::vector<BYTE> FileBytes(const AnsiString& name)
{
    TFileStream file(name, fmOpenRead);
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.Size()));
    file.ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// The file of `count` pictures, and the check that loading it gives every item back: the
// loaded list writes the same bytes.
void WriteGrowthFile(int count)
{
    WriteList(count, GrowthFile(count));
    TOBLBitmapList list(nullptr);
    list.LoadFromFile(GrowthFile(count));
    const AnsiString again = "C:\\again.bml";
    list.SaveToFile(again);
    if (list.GetCount() != count || FileBytes(again) != FileBytes(GrowthFile(count)))
        throw std::runtime_error("loading a file of " + std::to_string(count) + " items lost some");
}

void ReportGrowth(const char* work, const Growth& growth)
{
    bench::Report(("Per item, " + std::string(work) + " a list of " + std::to_string(kGrowthItems) +
                   " items (floor: of " + std::to_string(kSmallList) + ")").c_str(),
                  growth.large * 1e6, growth.small * 1e6, "us", 1.5);
}

void BenchGrowth()
{
    for (int count : {kGrowthItems, kSmallList}) {
        TOBLBitmapList check(nullptr);
        AddItems(check, count);
        check.Clear();
        if (check.GetCount() != 0) throw std::runtime_error("clearing left items");
        WriteGrowthFile(count);
    }
    auto none = [](TOBLBitmapList&, int) {};
    auto load = [](TOBLBitmapList& list, int count) { list.LoadFromFile(GrowthFile(count)); };
    ReportGrowth("adding one by one to", PerItemSeconds(none, AddItems));
    ReportGrowth("loading the file of", PerItemSeconds(none, load));
    ReportGrowth("clearing", PerItemSeconds(load, [](TOBLBitmapList& list, int) { list.Clear(); }));
}

// ---- Single-item fetch ----------------------------------------------------------------

void Bench(int count)
{
    const double each = FetchEachSeconds(count);
    const double whole = bench::BestSecondsPerCall([] { LoadWhole(); });
    bench::Report(("Fetching each of " + std::to_string(count) +
                   " bitmap-list items one by one (floor: loading the file whole)").c_str(),
                  each * 1e3, whole * 1e3, "ms", 5.0);
    // Per item, a file four times as long: the same when a fetch costs the same whatever
    // the file's length.
    const double longer = FetchEachSeconds(4 * count);
    bench::Report(("One fetch from a file of " + std::to_string(4 * count) + " bitmap-list items (floor: from one of " +
                   std::to_string(count) + ")").c_str(),
                  longer / (4 * count) * 1e6, each / count * 1e6, "us", 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1200;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vendaro-fetch-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    FileSystem::SetDriveRoot('C', root.string());
    int status = 0;
    try {
        Bench(count);
        BenchGrowth();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "container-fetch-benchmark: %s\n", e.what());
        status = 1;
    }
    std::filesystem::remove_all(root);
    return status;
}
