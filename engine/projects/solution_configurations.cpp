/*
 * Settles on one solution configuration, such as "Debug|x86", and then answers which configuration
 * a project is built in under it. A read call comes first: it picks solution_ from the listed
 * names and the asked one, and stores the project mappings. The .sln side keeps only the mappings
 * of the chosen configuration, so its lookup is a plain find; the .slnx side keeps its rules with
 * their patterns and applies them at lookup. Both maps have folded keys, so reading and lookup
 * must fold alike.
 */
#include "engine/projects/solution_configurations.h"

#include "engine/projects/xml_reader.h"

namespace lm {
namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Makes spellings that mean the same compare equal: "app/App.vcxproj" and "APP\app.vcxproj" both
// become "APP\APP.VCXPROJ". Only ASCII letters change case, so other UTF-8 bytes must match
// exactly.
std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = c == '/' ? '\\' : Upper(c);
    return out;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameWord(std::string_view a, std::string_view b) {
    return Folded(a) == Folded(b);
}

std::string_view Before(std::string_view s, char c) {
    return s.substr(0, s.find(c));
}

// Without c the result is empty, while Before gives the whole text: "Release" splits into
// "Release" and "", which Matches takes as any platform.
std::string_view After(std::string_view s, char c) {
    std::size_t at = s.find(c);
    return at == std::string_view::npos ? std::string_view() : s.substr(at + 1);
}

// "Release|*" against "Release|x64": "*" or a missing part matches anything.
bool Matches(std::string_view pattern, std::string_view configuration) {
    pattern = Trim(pattern);
    if (pattern.empty()) return true;
    std::string_view b = Trim(Before(pattern, '|'));
    std::string_view p = Trim(After(pattern, '|'));
    if (!b.empty() && b != "*" && !SameWord(b, Before(configuration, '|'))) return false;
    if (!p.empty() && p != "*" && !SameWord(p, After(configuration, '|'))) return false;
    return true;
}

}  // namespace

// Mappings are held back until the whole text is read, since only then is the solution
// configuration settled, whichever section comes first.
void SolutionConfigurations::ReadSln(std::string_view text, std::string_view asked) {
    enum class Section { kNone, kSolution, kProjects } section = Section::kNone;
    std::string first;
    bool askedFound = false;
    struct Mapping {
        std::string guid;
        std::string solution;
        std::string project;
    };
    std::vector<Mapping> mappings;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(at, end - at));
        at = end + 1;
        if (line.rfind("GlobalSection(SolutionConfigurationPlatforms)", 0) == 0) {
            section = Section::kSolution;
        } else if (line.rfind("GlobalSection(ProjectConfigurationPlatforms)", 0) == 0) {
            section = Section::kProjects;
        } else if (line.rfind("EndGlobalSection", 0) == 0) {
            section = Section::kNone;
        } else if (section == Section::kSolution) {
            std::string_view name = Trim(Before(line, '='));
            if (name.empty()) continue;
            if (first.empty()) first = std::string(name);
            if (!asked.empty() && SameWord(name, Trim(asked))) askedFound = true;
        } else if (section == Section::kProjects) {
            // {GUID}.Debug|x86.ActiveCfg = Debug|Win32
            std::string_view left = Trim(Before(line, '='));
            constexpr std::string_view kActive = ".ActiveCfg";
            if (left.size() <= kActive.size() ||
                !SameWord(left.substr(left.size() - kActive.size()), kActive))
                continue;
            left.remove_suffix(kActive.size());
            // The first dot ends the GUID, which has none itself, so a dot in the configuration
            // name stays: "{GUID}.Debug 4.5|x86" gives "Debug 4.5|x86".
            std::size_t dot = left.find('.');
            if (dot == std::string_view::npos) continue;
            mappings.push_back(Mapping{std::string(left.substr(0, dot)),
                                       std::string(left.substr(dot + 1)),
                                       std::string(Trim(After(line, '=')))});
        }
    }
    // An asked configuration that the solution does not list gives way to the first listed one;
    // when none is listed, the asked one is taken as it is.
    solution_ = askedFound || first.empty() ? std::string(Trim(asked)) : first;
    for (const Mapping& m : mappings) {
        // emplace keeps the first mapping when a GUID has several for this configuration.
        if (SameWord(m.solution, solution_)) byProject_.emplace(Folded(m.guid), m.project);
    }
}

std::string SolutionConfigurations::ForSlnProject(std::string_view guid) const {
    auto it = byProject_.find(Folded(Trim(guid)));
    return it == byProject_.end() ? std::string() : it->second;
}

void SolutionConfigurations::ReadSlnx(std::string_view text, std::string_view asked) {
    xml::Reader reader(text.data(), text.size());
    // The names of the open elements, outermost first. The views are kept across Next(), so they
    // must stay valid while the reader moves on.
    std::vector<std::string_view> path;
    std::string buildType;
    std::string platform;
    std::string project;  // the folded path of the open <Project>
    std::string value;
    std::string other;
    for (;;) {
        xml::Node node = reader.Next();
        if (node == xml::Node::kDone) break;
        if (node == xml::Node::kEnd) {
            if (!path.empty()) {
                if (path.back() == "Project") project.clear();
                path.pop_back();
            }
            continue;
        }
        if (node != xml::Node::kStart) continue;
        std::string_view name = reader.Name();
        std::string_view parent = path.empty() ? std::string_view() : path.back();
        if (parent == "Configurations" && (name == "BuildType" || name == "Platform")) {
            std::string& first = name == "BuildType" ? buildType : platform;
            if (first.empty() && reader.AttributeValue("Name", value)) first = Trim(value);
        } else if (name == "Project" && reader.AttributeValue("Path", value)) {
            project = Folded(Trim(value));
        } else if (parent == "Project" && !project.empty() &&
                   (name == "BuildType" || name == "Platform") &&
                   reader.AttributeValue("Project", value)) {
            // A rule without Solution gets an empty pattern, which matches every configuration;
            // clearing also keeps the previous rule's pattern out.
            if (!reader.AttributeValue("Solution", other)) other.clear();
            slnxRules_[project].push_back(
                SlnxRule{name == "Platform", std::string(Trim(other)), std::string(Trim(value))});
        }
        path.push_back(name);
    }
    if (buildType.empty()) buildType = "Debug";
    if (platform.empty()) platform = "Any CPU";
    solution_ = buildType + "|" + platform;
    // Each half of asked replaces its own default: with Debug and x64 listed first, "Release"
    // gives "Release|x64" and "|Win32" gives "Debug|Win32". Unlike in ReadSln, the names are not
    // checked against the list.
    std::string_view a = Trim(asked);
    if (!a.empty()) {
        std::string b(Trim(Before(a, '|')));
        std::string p(Trim(After(a, '|')));
        solution_ = (b.empty() ? buildType : b) + "|" + (p.empty() ? platform : p);
    }
}

std::string SolutionConfigurations::ForSlnxProject(std::string_view path, bool cpp) const {
    if (solution_.empty()) return std::string();
    std::string buildType(Before(solution_, '|'));
    std::string platform(After(solution_, '|'));
    // A C++ project has no "Any CPU" of its own: its platform is its own
    // default then; x86 is its Win32.
    if (cpp && SameWord(platform, "Any CPU")) platform.clear();
    if (cpp && SameWord(platform, "x86")) platform = "Win32";
    auto it = slnxRules_.find(Folded(Trim(path)));
    if (it != slnxRules_.end()) {
        for (const SlnxRule& rule : it->second) {
            // Rules are tested against the solution's configuration, not the values changed so
            // far, and a later match overwrites an earlier one. For "Release|x64", a platform rule
            // from "*|x64" to "Win32" gives "Release|Win32".
            if (!Matches(rule.solution, solution_)) continue;
            (rule.platform ? platform : buildType) = rule.project;
        }
    }
    return buildType + "|" + platform;
}

}  // namespace lm
