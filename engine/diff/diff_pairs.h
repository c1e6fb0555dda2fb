// Which file of the old side goes with which of the new one.
#pragma once

#include <string>
#include <vector>

#include "engine/diff/diff_result.h"

namespace lm {

// The files of one side that take part in a diff (counted or missing, not
// those the exclusions leave out or of another kind), with the name each
// opens by.
struct DiffSideFiles {
    const CountResult* result = nullptr;
    std::vector<std::uint32_t> files;  // indices into result->files, in reading order
    std::vector<std::string> native;   // by index into result->files: the path each opens by
    bool singleSource = false;         // the chosen file is a source file by itself
    std::string nativeDir;             // the chosen file's directory as the system spells it
};

// Pairs the two sides' files, in this order: the same file (the same native
// path, compared as Windows compares names); the same path as listed, which
// is relative to each side's chosen file's directory; then, among the files
// left alone on both sides, the longest common ending of their paths (the
// file name, then its folders) that pairs exactly one file of each side.
// Two single source files are one pair whatever their names. Returns the
// pairs in the new side's order, then the old side's files left alone.
// Throws std::bad_alloc.
std::vector<DiffPair> PairFiles(const DiffSideFiles& oldSide, const DiffSideFiles& newSide);

// PathKey(path, length) (engine/listing.h), at the cost of a fold for the
// paths of plain names, which are nearly all: pairing keys every file twice.
std::string PairKey(const char* path, std::size_t length);

}  // namespace lm
