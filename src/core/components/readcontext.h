#pragma once

namespace zs {

// The newest project file version, times ten ("1.9").
inline constexpr int NewestFileVersion = 19;

// What a component needs to know about the file it is read from.
struct XmlReadContext
{
    // The version of the file, times ten (19 for "1.9"); elements made in
    // memory count as the newest version.
    int FileVersion = NewestFileVersion;
};

} // namespace zs
