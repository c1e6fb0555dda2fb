// The files that a project's build writes, told apart from files that are
// missing: a checkout that was never built lists them, and they are no
// fault of it.
//   - an item whose name is written with the property of a build's output
//     folder ($(IntDir), $(OutDir), $(TargetDir), $(GeneratedFilesDir),
//     $(IntermediateOutputPath), $(OutputPath), $(BaseIntermediateOutputPath))
//     is one, whatever that folder holds;
//   - so is a file that does not exist and that some item declares it
//     makes: the names of its Outputs metadata (custom build steps), and
//     what MIDL writes for a Midl item (NAME_i.c, NAME_p.c, NAME_h.h and
//     dlldata.c in the project's directory, or the names and folder its
//     own metadata gives).
// The readers hand each item of a project over, in order, with its
// metadata; names are as the chosen file's directory sees them, in the
// system code page.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace lm {

// True when the name, as the project writes it, holds one of the
// properties of a build's output folders (their names without regard to
// case).
bool NamesOutputFolder(std::string_view written);

// True when an item of that type (with metadata or none) can declare
// outputs: any with metadata (Outputs), a Midl item always.
bool DeclaresOutputs(std::string_view element, bool hasMetadata);

class BuildOutputs {
  public:
    // The files MIDL writes for one .idl file.
    static constexpr std::size_t kMidlFiles = 4;

    // Makes a name that an item's metadata gives (relative to the project's
    // directory, or absolute, or starting with a property) into a path as
    // the chosen file's directory sees it; false when it names no file that
    // can be known (a property left unknown).
    using Join = std::function<bool(const std::string& name, std::string* path)>;

    // projectDir: the project's directory as the chosen file's directory
    // sees it ("" for that directory itself).
    BuildOutputs(std::string projectDir, Join join)
        : projectDir_(std::move(projectDir)), join_(std::move(join)) {}

    // Starts the next item: its type ("CustomBuild", "Midl", ...) and its
    // path. Throws std::bad_alloc.
    void BeginItem(std::string_view element, std::string_view path);
    // One metadatum of the item begun last, its value in the system code
    // page with the properties that are known replaced. Throws std::bad_alloc.
    void Metadatum(std::string_view name, std::string_view value);
    // Ends the item begun last (also done by the next BeginItem and by
    // Writes). Throws std::bad_alloc.
    void EndItem();

    // True when path (as the chosen file's directory sees it) is a file
    // that some item so far declares it writes.
    bool Writes(std::string_view path);

  private:
    void Declare(std::string_view names);
    void DeclareOne(const std::string& name);
    bool Expand(std::string_view value, std::string* out) const;

    std::string projectDir_;
    Join join_;
    bool open_ = false;
    bool midl_ = false;
    std::string path_;  // of the open item
    // The open Midl item's output names (one per file that MIDL writes:
    // header, interface identifiers, proxy, DLL data) and folder, as its
    // metadata gives them; empty where it gives none.
    std::string midlNames_[kMidlFiles];
    std::string folder_;
    std::unordered_set<std::string> declared_;  // PathKey of each declared output
};

}  // namespace lm
