// Which configuration a solution builds each of its projects in: the
// solution's first configuration (or the one asked for), mapped to each
// project as the solution says.
//   .sln:  GlobalSection(SolutionConfigurationPlatforms) lists "Debug|x86 =
//          Debug|x86"; GlobalSection(ProjectConfigurationPlatforms) maps
//          "{GUID}.Debug|x86.ActiveCfg = Debug|Win32".
//   .slnx: <Configurations> lists <BuildType Name=...> and <Platform
//          Name=...> (Debug, Release and "Any CPU" when it does not); a
//          <Project> may map them with <BuildType Solution="Release|*"
//          Project="Debug" /> and <Platform Solution="*|x64" Project="Win32" />.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lm {

class SolutionConfigurations {
  public:
    // Reads a decoded (UTF-8) .sln text; asked is the configuration asked
    // for ("Release|x64"), empty for the solution's first.
    void ReadSln(std::string_view text, std::string_view asked);
    void ReadSlnx(std::string_view text, std::string_view asked);

    // The configuration a project is built in ("Release|Win32", or
    // "Release|" when the solution leaves the platform to the project);
    // empty when the solution does not say. guid with its braces (.sln),
    // path as the entry writes it (.slnx).
    std::string ForSlnProject(std::string_view guid) const;
    std::string ForSlnxProject(std::string_view path, bool cpp) const;

  private:
    std::string solution_;  // the solution configuration: "Debug|x86"
    std::unordered_map<std::string, std::string> byProject_;  // folded key
    struct SlnxRule {
        bool platform;         // a <Platform> rule, else a <BuildType> one
        std::string solution;  // the solution configurations it applies to ("Release|*")
        std::string project;   // what the project is built in then
    };
    std::unordered_map<std::string, std::vector<SlnxRule>> slnxRules_;  // by folded path
};

}  // namespace lm
