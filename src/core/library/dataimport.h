#pragma once

// Import of the fan and generic sound source files of the older program
// generation (INI files) into the user's fan and generic stores.

#include "library/inifile.h"
#include "library/product.h"

#include <QString>

#include <stdexcept>

namespace zs {

// The language text a generic source's manufacturer gets when its section names no group.
inline constexpr int DefaultSourceGroupText = 1790;

// True when the file holds fans: its name's last 11 characters are exactly
// "FanData.ini" (case matters). Any other file holds generic sources.
bool IsFanDataFile(const QString& fileName);

// A value of a section that cannot be converted; what() names the section, the
// key and the value.
class DataImportError : public std::runtime_error
{
public:
    explicit DataImportError(const QString& message);
    QString text() const { return QString::fromUtf8(what()); }
};

// Both records are user products (product number 1, kind 3) without key.
// "flow" and "pressure" are whole numbers, 0 when absent or not a number. A
// band list is up to eight whole numbers separated by ":", 63 Hz first; missing
// bands are 0, and so is an absent list. A band that is not a whole number, or
// a ninth band, throws DataImportError.

// A fan: "productname", "flow" (also as the flow from the room), "pressure",
// the pressure-side sound power "lwpressside" as sound generation and as the
// pressure-side room and surroundings spectra, the suction-side
// "lwsuctionside" as attenuation and as the suction-side room and surroundings
// spectra. The manufacturer is left to the caller.
VHashProduct FanRecord(const IniSection& section);

// A generic sound source: the manufacturer is the language text named by
// "group" (1790 when absent or not a number, and when that id has no text),
// "productname", "flow", "pressure", "attenuation" as attenuation and "noise"
// as sound generation.
VHashProduct GenericRecord(const IniSection& section);

// What an import did: the records added and, when it stopped, why.
struct DataImportResult
{
    int Added = 0;
    QString Error;

    bool Succeeded() const { return Error.isEmpty(); }
};

// Imports every section but the first of the file: a fan file adds one fan to
// FanStore for every line of a section whose key starts with "manufacturer"
// (with that line's value as manufacturer); any other file adds one generic
// source to GenericStore for every section with more than one key line. The
// user stores are made sure to exist first. The import stops at the first bad
// value, keeping the records added before it; FanStore and GenericStore are
// written to their files in either case.
DataImportResult ImportDataFile(const QString& fileName);

} // namespace zs
