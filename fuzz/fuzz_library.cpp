// Library reader: any bytes either read or fail with LibraryError; whatever
// reads must write back and read again to the same image.

#include "library/libraryfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<zs::VHashProduct> records;
    try {
        records = zs::ReadLibraryRecords(bytes);
    } catch (const zs::LibraryError&) {
        return 0;
    }
    std::vector<const zs::VHashProduct*> pointers;
    for (const auto& p : records)
        pointers.push_back(&p);
    const QByteArray image = zs::WriteLibraryRecords(pointers);
    std::vector<zs::VHashProduct> again = zs::ReadLibraryRecords(image);
    pointers.clear();
    for (const auto& p : again)
        pointers.push_back(&p);
    if (zs::WriteLibraryRecords(pointers) != image)
        std::abort();
    return 0;
}
