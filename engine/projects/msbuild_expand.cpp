/*
 * Turns project text with $(...) references into finished text, and holds the property table and
 * path arithmetic this needs. ExpandProperties hands the text to an Expander, which copies
 * literals and resolves each reference as a property, a value with methods after it, or a static
 * function whose arguments are expanded the same way. Every result carries spans that mark which
 * stretches are anchored paths, unknown, or made from one of the caller's names, and FlagsOfPart
 * reads them back for one part of the text. Stored values are not expanded again on lookup, so a
 * property must be set before the text that refers to it is expanded. Paths stay in listed form,
 * relative or rooted, and are worked out as text; the disk is asked only through the scope's
 * exists callback.
 */
#include "engine/projects/msbuild_expand.h"

#include <utility>
#include <vector>

namespace lm {
namespace {

bool IsSep(char c) {
    return c == '\\' || c == '/';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Folds ASCII letters only; the bytes of a UTF-8 sequence pass unchanged. UpperKey and SameWord
// both go through here, so table lookups and word comparisons agree on which names are equal.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = Upper(c);
    return key;
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A dot is not a name character, which is how Reference separates Name.TrimEnd('\') into the
// property and the methods after it.
bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The ")" that closes the "(" before `from`, quotes and nested parentheses
// taken into account; npos when the text ends first.
std::size_t ClosingParen(std::string_view text, std::size_t from) {
    // Starts at 1 for the parenthesis already passed. In "A.TrimEnd(')'))" with from at 0, the
    // quoted parenthesis is skipped, the next one brings depth from 2 to 1, and the last one is
    // returned.
    int depth = 1;
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) return i;
        }
    }
    return std::string_view::npos;
}

// A function's arguments, split at the commas outside quotes and parentheses.
std::vector<std::string_view> SplitArguments(std::string_view args) {
    std::vector<std::string_view> out;
    // Blank text means no arguments, not one empty argument, so the argument counts tested in Call
    // come out right for "()".
    if (Trim(args).empty()) return out;
    int depth = 0;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        char c = args[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            // Pieces keep their blanks and quotes, which Unquote removes later. An empty piece
            // still counts: "a,,b" gives three arguments.
            out.push_back(args.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(args.substr(start));
    return out;
}

// Blanks outside the quotes go, blanks inside stay: " ' ' " yields one space. One pair is removed
// at most, and the length test keeps a lone quote character from serving as both ends.
std::string_view Unquote(std::string_view arg) {
    arg = Trim(arg);
    if (arg.size() >= 2 && (arg.front() == '\'' || arg.front() == '"' || arg.front() == '`') &&
        arg.back() == arg.front()) {
        return arg.substr(1, arg.size() - 2);
    }
    return arg;
}

bool EndsInSep(std::string_view s) {
    return !s.empty() && IsSep(s.back());
}

// The result of one reference.
struct Piece {
    // May hold text even when known is false; outside kName that text is still inserted, with a
    // span that marks it unknown.
    PropertyValue value;
    bool known = true;       // false: not the value MSBuild would have
    bool undefined = false;  // a property that nothing defines (empty)
};

// Serves one text. Arguments of functions get an Expander of their own over the same scope, so
// nested expansions see the same properties and draw on the same budget.
class Expander {
  public:
    Expander(const ExpandScope& scope, ExpandMode mode, const std::string_view* names,
             std::size_t nameCount)
        : scope_(scope), mode_(mode), names_(names), nameCount_(nameCount) {}

    PropertyValue Run(std::string_view text) {
        PropertyValue out;
        out.text.reserve(text.size());
        bool skipSeparators = false;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t open = text.find("$(", at);
            std::size_t literalEnd = open == std::string_view::npos ? text.size() : open;
            // A directory that ends in its separator absorbs the separators
            // written after it: $(SolutionDir)\..\x.c is ..\x.c of the
            // solution's folder, never a rooted \..\x.c.
            if (skipSeparators) {
                while (at < literalEnd && IsSep(text[at])) ++at;
            }
            out.text.append(text.substr(at, literalEnd - at));
            if (open == std::string_view::npos) break;
            std::size_t close = ClosingParen(text, open + 2);
            if (close == std::string_view::npos) {
                // Not a reference: the rest as written.
                out.text.append(text.substr(open));
                // The rest has just been appended, so its start is the new size less its length.
                // It counts as unknown only in kName; elsewhere an unclosed "$(" is plain text.
                out.spans.push_back(ValueSpan{out.text.size() - (text.size() - open),
                                              out.text.size(), false, mode_ == ExpandMode::kName,
                                              false});
                break;
            }
            std::string_view whole = text.substr(open, close + 1 - open);
            Piece piece = Reference(text.substr(open + 2, close - open - 2));
            std::size_t begin = out.text.size();
            // Compares the whole body, so $(IntDir) can match a listed name but
            // $(IntDir.TrimEnd('\')) does not. Such a value is still marked if its stored spans
            // already carry the named flag.
            bool named = IsNamed(text.substr(open + 2, close - open - 2));
            // In a value or a condition an undefined property is empty, as in
            // MSBuild; a name made with one is not the name MSBuild would see.
            bool unknown = !piece.known || (piece.undefined && mode_ == ExpandMode::kName);
            bool spent = false;
            // The budget limits how much text references may insert, which stops properties that
            // double each other from growing without bound. A piece that does not fit is not
            // charged: with 10 left, one of 12 characters stays as written and is marked unknown
            // in every mode, and a later one of 8 still fits.
            if (scope_.budget != nullptr) {
                if (piece.value.text.size() > *scope_.budget) {
                    spent = true;
                } else {
                    *scope_.budget -= piece.value.text.size();
                }
            }
            if (spent) {
                out.text.append(whole);
                out.spans.push_back(ValueSpan{begin, out.text.size(), false, true, named});
                skipSeparators = false;
            } else if (unknown && mode_ == ExpandMode::kName) {
                // The reference itself goes into the name, not its partial value, so a listing
                // shows what the project wrote.
                out.text.append(whole);
                out.spans.push_back(ValueSpan{begin, out.text.size(), false, true, named});
                skipSeparators = false;
            } else {
                out.text += piece.value.text;
                // Spans of the piece count from its own start and must move with it: 0..5 in a
                // piece inserted at 3 becomes 3..8.
                for (const ValueSpan& s : piece.value.spans) {
                    out.spans.push_back(
                        ValueSpan{begin + s.begin, begin + s.end, s.anchored, s.unknown, s.named});
                }
                // The added span covers the whole piece. For an empty piece it has zero width, and
                // FlagsOfPart has a rule of its own so that such a span is not lost.
                if (unknown || named) {
                    out.spans.push_back(ValueSpan{begin, out.text.size(), false, unknown, named});
                }
                // Decided by the last piece inserted; a reference left as written resets it,
                // because the separators after it belong to the text as the project has it.
                skipSeparators = EndsInSep(piece.value.text);
            }
            at = close + 1;
        }
        return out;
    }

  private:
    bool IsNamed(std::string_view body) const {
        body = Trim(body);
        for (std::size_t i = 0; i < nameCount_; ++i) {
            if (SameWord(body, names_[i])) return true;
        }
        return false;
    }

    // What an argument of a function is: quotes taken off, expanded as a
    // condition expands (an undefined property is empty).
    PropertyValue Argument(std::string_view arg, bool* known) const {
        // Names are not passed on, so an argument gets the named flag only from spans stored with
        // a property. An unknown argument clears the caller's flag but still returns its text.
        PropertyValue v = ExpandProperties(Unquote(arg), scope_, ExpandMode::kCondition);
        if (v.Unknown()) *known = false;
        return v;
    }

    Piece Reference(std::string_view body) const {
        body = Trim(body);
        if (!body.empty() && body.front() == '[') return StaticFunction(body);
        std::size_t n = 0;
        while (n < body.size() && IsNameChar(body[n])) ++n;
        // Nothing that can be a property name, as in $() or $(.x).
        if (n == 0) return Unknown();
        std::string_view name = body.substr(0, n);
        std::string_view rest = Trim(body.substr(n));
        const PropertyValue* found = scope_.properties->Find(name);
        PropertyValue value;
        bool known = true;
        bool undefined = false;
        // The file being read decides these, whatever a project sets.
        if (SameWord(name, "MSBuildThisFile")) {
            value = PropertyValue::Plain(std::string(scope_.thisFile));
        } else if (SameWord(name, "MSBuildThisFileName")) {
            value = PropertyValue::Plain(std::string(scope_.thisFileName));
        } else if (SameWord(name, "MSBuildThisFileDirectory")) {
            value = PropertyValue::Path(std::string(scope_.thisFileDirectory));
        } else if (found != nullptr) {
            // The stored text is copied as it is, so a property that once referred to its own
            // earlier value cannot loop here. One unknown span in it makes the whole reference
            // unknown.
            value = *found;
            if (value.Unknown()) known = false;
        } else {
            // Undefined: empty, as MSBuild has it; a name cannot be made of it.
            undefined = true;
        }
        Piece piece = rest.empty() ? Piece{std::move(value), known, false}
                                   : Methods(std::move(value), known, rest);
        // Kept apart from known, because an undefined property is a valid empty value in a
        // condition and spoils only a name. Methods builds a fresh Piece, so the mark has to be
        // put back after it.
        piece.undefined = piece.undefined || undefined;
        return piece;
    }

    static Piece Unknown() {
        Piece p;
        p.known = false;
        return p;
    }

    // ".TrimEnd('\')" and the like after a value; any other method is not
    // known here.
    Piece Methods(PropertyValue value, bool known, std::string_view rest) const {
        // Each turn takes one ".method(...)" off the front of rest, so calls can be chained. A
        // member without parentheses, or text left between calls, makes the result unknown.
        while (!rest.empty()) {
            if (rest.front() != '.') return Unknown();
            rest.remove_prefix(1);
            std::size_t paren = rest.find('(');
            if (paren == std::string_view::npos) return Unknown();
            std::string_view method = Trim(rest.substr(0, paren));
            std::size_t close = ClosingParen(rest, paren + 1);
            if (close == std::string_view::npos) return Unknown();
            std::string_view args = rest.substr(paren + 1, close - paren - 1);
            rest = Trim(rest.substr(close + 1));
            if (!SameWord(method, "TrimEnd")) return Unknown();
            std::string chars;
            // The arguments are joined into one set of characters: TrimEnd('\', '/') strips any
            // run of either from the end.
            for (std::string_view arg : SplitArguments(args)) chars += Argument(arg, &known).text;
            if (chars.empty()) chars = " \t\r\n";
            // Finds the last character to keep: for "a\b\\" and '\' that is index 2, so the length
            // becomes 3. When the value consists of trimmed characters only, nothing is found and
            // it becomes empty.
            std::size_t keep = value.text.find_last_not_of(chars);
            value.text.resize(keep == std::string::npos ? 0 : keep + 1);
            // Spans must not reach past the shortened text, since later steps shift and compare
            // them as offsets into it. One that lay wholly in the trimmed end shrinks to zero
            // width at the new end.
            for (ValueSpan& s : value.spans) {
                if (s.end > value.text.size()) s.end = value.text.size();
                if (s.begin > value.text.size()) s.begin = value.text.size();
            }
        }
        return Piece{std::move(value), known, false};
    }

    // Takes a body such as "[MSBuild]::NormalizeDirectory('a')" apart into type, method and
    // arguments; any other shape is unknown.
    Piece StaticFunction(std::string_view body) const {
        std::size_t typeEnd = body.find(']');
        if (typeEnd == std::string_view::npos) return Unknown();
        std::string_view type = Trim(body.substr(1, typeEnd - 1));
        std::string_view rest = Trim(body.substr(typeEnd + 1));
        if (rest.substr(0, 2) != "::") return Unknown();
        rest.remove_prefix(2);
        std::size_t paren = rest.find('(');
        if (paren == std::string_view::npos) return Unknown();
        std::string_view method = Trim(rest.substr(0, paren));
        std::size_t close = ClosingParen(rest, paren + 1);
        if (close == std::string_view::npos) return Unknown();
        std::vector<PropertyValue> args;
        bool known = true;
        for (std::string_view arg : SplitArguments(rest.substr(paren + 1, close - paren - 1))) {
            args.push_back(Argument(arg, &known));
        }
        std::string_view after = Trim(rest.substr(close + 1));
        Piece piece = Call(type, method, args);
        // The call has run on whatever text the unknown argument gave. Its result is kept for
        // values and conditions, but it must not pass for a known one, and methods after it are
        // not applied.
        if (!known) piece.known = false;
        if (!piece.known || after.empty()) return piece;
        return Methods(std::move(piece.value), piece.known, after);
    }

    // A listed path from a function's argument: relative ones are taken from
    // the project's directory, as MSBuild takes them from its current one.
    std::string FullPath(const PropertyValue& path) const {
        return ListedPathOf(path, scope_.projectDirectory);
    }

    // Without a callback nothing exists, so the searches upward end with an empty result.
    bool Exists(const std::string& listed) const {
        return scope_.exists != nullptr && *scope_.exists && (*scope_.exists)(listed);
    }

    // The directory at or above start that holds `file`; empty when none does.
    std::string DirectoryOfFileAbove(const PropertyValue& start, std::string_view file) const {
        file = Trim(file);
        if (file.empty()) return std::string();
        // A blank start means the project's directory. Both branches give a normalized path, and
        // the loop ends because ParentListed refuses to go above a root or past levelsAboveBase.
        std::string dir =
            Trim(start.text).empty() ? NormalizeListed(scope_.projectDirectory) : FullPath(start);
        for (;;) {
            if (Exists(CombineListed(dir, file))) return dir;
            std::string parent;
            if (!ParentListed(dir, scope_.levelsAboveBase, &parent)) return std::string();
            dir = std::move(parent);
        }
    }

    // Marks the result anchored, since it already counts from the chosen file's directory. Without
    // that, "..\shared" in a project in "app" would be joined to it again and become "shared".
    // Empty text stays plain: it means nothing was found.
    static Piece PathPiece(std::string text) {
        Piece p;
        p.value = text.empty() ? PropertyValue::Plain(std::string()) : PropertyValue::Path(text);
        return p;
    }

    Piece Call(std::string_view type, std::string_view method,
               const std::vector<PropertyValue>& args) const {
        // An index past the end reads as empty text.
        auto arg = [&](std::size_t i) -> std::string_view {
            return i < args.size() ? std::string_view(args[i].text) : std::string_view();
        };
        if (SameWord(type, "MSBuild")) {
            // The start directory comes first and the file second here; GetPathOfFileAbove takes
            // them the other way round.
            if (SameWord(method, "GetDirectoryNameOfFileAbove") && args.size() == 2) {
                return PathPiece(DirectoryOfFileAbove(args[0], arg(1)));
            }
            if (SameWord(method, "GetPathOfFileAbove") && (args.size() == 1 || args.size() == 2)) {
                PropertyValue start =
                    args.size() == 2 ? args[1]
                                     : PropertyValue::Path(std::string(scope_.thisFileDirectory));
                std::string dir = DirectoryOfFileAbove(start, arg(0));
                // A search that finds nothing gives a known empty value, not an unknown one, so a
                // condition that compares the result with '' works.
                return PathPiece(dir.empty() ? dir : CombineListed(dir, Trim(arg(0))));
            }
            if (SameWord(method, "NormalizeDirectory")) {
                // With no arguments the project's directory is the result. The first argument is
                // resolved against it, and each further one is joined to the path so far, where a
                // rooted one replaces it.
                std::string path(scope_.projectDirectory);
                for (std::size_t i = 0; i < args.size(); ++i) {
                    path = i == 0 ? FullPath(args[0]) : CombineListed(path, Trim(args[i].text));
                }
                return PathPiece(WithTrailingSeparator(path));
            }
            if (SameWord(method, "EnsureTrailingSlash") && args.size() == 1) {
                Piece p;
                p.value = args[0];
                // Empty stays empty, because a lone separator would read as a rooted path.
                if (!p.value.text.empty() && !EndsInSep(p.value.text)) p.value.text += '\\';
                // A span that ended with the old text grows over the added separator: for "lib",
                // 0..3 becomes 0..4.
                for (ValueSpan& s : p.value.spans) {
                    if (s.end + 1 == p.value.text.size()) s.end = p.value.text.size();
                }
                return p;
            }
        } else if (SameWord(type, "System.IO.Path")) {
            if (SameWord(method, "Combine") && !args.empty()) {
                Piece p;
                for (const PropertyValue& a : args) {
                    // A rooted argument discards what came before it, spans included, and so does
                    // the first argument that follows only empty text.
                    if (IsRootedListed(a.text) || p.value.text.empty()) {
                        p.value = a;
                    } else {
                        // Where the argument's text will start, after a separator if one is added:
                        // joining "b" to "a" gives at 2, so its span 0..1 becomes 2..3. The
                        // anchored flag is dropped because the argument no longer starts the path.
                        std::size_t at = p.value.text.size();
                        if (!EndsInSep(p.value.text)) p.value.text += '\\', ++at;
                        p.value.text += a.text;
                        for (const ValueSpan& s : a.spans) {
                            p.value.spans.push_back(
                                ValueSpan{at + s.begin, at + s.end, false, s.unknown, s.named});
                        }
                    }
                }
                return p;
            }
            if (SameWord(method, "GetFullPath") && args.size() == 1) {
                return PathPiece(FullPath(args[0]));
            }
        }
        // Functions not handled above, and known ones with another number of arguments, end here.
        return Unknown();
    }

    // Held by reference, as names_ is by pointer, so both must outlive the Expander;
    // ExpandProperties keeps to this by using a temporary.
    const ExpandScope& scope_;
    ExpandMode mode_;
    const std::string_view* names_;
    std::size_t nameCount_;
};

}  // namespace

PropertyValue PropertyValue::Path(std::string text) {
    PropertyValue v;
    // The size is read before the text is moved away. An empty text gets a zero-width span, which
    // FlagsOfPart never counts as anchored.
    v.spans.push_back(ValueSpan{0, text.size(), true, false, false});
    v.text = std::move(text);
    return v;
}

bool PropertyValue::Unknown() const {
    for (const ValueSpan& s : spans) {
        if (s.unknown) return true;
    }
    return false;
}

const PropertyValue* PropertyTable::Find(std::string_view name) const {
    auto it = entries_.find(UpperKey(name));
    return it == entries_.end() ? nullptr : &it->second.value;
}

// Returns false, with the old value kept, when the name was fixed by SetFixed; that is how global
// properties withstand a project that sets them.
bool PropertyTable::Set(std::string_view name, PropertyValue value) {
    auto it = entries_.find(UpperKey(name));
    if (it == entries_.end()) {
        entries_.emplace(UpperKey(name), Entry{std::move(value), false});
        return true;
    }
    if (it->second.fixed) return false;
    it->second.value = std::move(value);
    return true;
}

// Replaces whatever is there, including another fixed value, and blocks Set for the name from then
// on.
void PropertyTable::SetFixed(std::string_view name, PropertyValue value) {
    entries_[UpperKey(name)] = Entry{std::move(value), true};
}

// Begin and end delimit a half-open range of value.text. The part is anchored only if an anchored
// span starts exactly where it does; a path that merely occurs further in says nothing about what
// the part is relative to.
PartFlags FlagsOfPart(const PropertyValue& value, std::size_t begin, std::size_t end) {
    PartFlags flags;
    for (const ValueSpan& s : value.spans) {
        if (s.anchored && s.begin == begin && s.end > begin) flags.anchored = true;
        // A zero-width span, left by an empty piece, counts for each part it touches, ends
        // included: one at 1 counts for 0..1 and for 1..3. Other spans must share at least one
        // character, so 0..3 does not count for 3..5.
        bool overlaps = s.begin == s.end ? (s.begin >= begin && s.begin <= end)
                                         : (s.begin < end && s.end > begin);
        if (!overlaps) continue;
        if (s.unknown) flags.unknown = true;
        if (s.named) flags.named = true;
    }
    return flags;
}

PropertyValue ExpandProperties(std::string_view text, const ExpandScope& scope, ExpandMode mode,
                               const std::string_view* names, std::size_t nameCount) {
    if (text.find("$(") == std::string_view::npos) return PropertyValue::Plain(std::string(text));
    return Expander(scope, mode, names, nameCount).Run(text);
}

std::string ListedPathOf(const PropertyValue& value, std::string_view projectDirectory) {
    const std::string& t = value.text;
    // Trimmed by index and not with Trim, because FlagsOfPart needs offsets into the value. In "
    // $(SolutionDir)a.c" both b and the directory's span start at 2, so the path is seen as
    // anchored.
    std::size_t b = 0;
    while (b < t.size() && IsBlank(t[b])) ++b;
    std::size_t e = t.size();
    while (e > b && IsBlank(t[e - 1])) --e;
    std::string_view path(t.data() + b, e - b);
    if (FlagsOfPart(value, b, e).anchored || IsRootedListed(path)) return NormalizeListed(path);
    return CombineListed(projectDirectory, path);
}

// A drive letter and colon are enough, so "C:x" counts as rooted and is never joined to a
// directory.
bool IsRootedListed(std::string_view path) {
    if (!path.empty() && IsSep(path[0])) return true;
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string NormalizeListed(std::string_view path) {
    std::string root;
    std::size_t at = 0;
    // The root is split off first so that ".." cannot remove it. A drive without a separator keeps
    // only "C:", so "C:a\..\b" becomes "C:b".
    if (path.size() >= 2 && IsSep(path[0]) && IsSep(path[1])) {
        root = "\\\\";
        at = 2;
    } else if (path.size() >= 2 && path[1] == ':' && IsRootedListed(path)) {
        root = std::string(path.substr(0, 2));
        at = 2;
        if (at < path.size() && IsSep(path[at])) {
            root += '\\';
            ++at;
        }
    } else if (!path.empty() && IsSep(path[0])) {
        root.assign(1, path[0]);
        at = 1;
    }
    std::vector<std::string_view> parts;
    // Runs once more when at equals the size, which handles the last part or an empty one; at then
    // passes the size and the loop ends.
    while (at <= path.size()) {
        std::size_t end = at;
        while (end < path.size() && !IsSep(path[end])) ++end;
        std::string_view part = path.substr(at, end - at);
        if (part.empty() || part == ".") {
            // nothing
        } else if (part == "..") {
            // Cancels the part before it unless that is itself a "..": "a\..\..\b" becomes "..\b".
            // Under a root a surplus ".." is dropped, so "\..\x" becomes "\x".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (root.empty()) {
                parts.push_back(part);
            }
        } else {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '\\';
        out.append(parts[i]);
    }
    // The directory itself is spelled ".", never as empty text; ParentListed tests for exactly
    // this.
    if (out.empty()) out = ".";
    return out;
}

std::string WithTrailingSeparator(std::string_view dir) {
    std::string out(dir);
    if (out.empty() || !IsSep(out.back())) out += '\\';
    return out;
}

// An empty dir is handled before joined.back(), which needs at least one character. A dir of "."
// disappears in the normalizing: "." and "x" give "x".
std::string CombineListed(std::string_view dir, std::string_view name) {
    if (IsRootedListed(name) || dir.empty()) return NormalizeListed(name);
    std::string joined(dir);
    if (!IsSep(joined.back())) joined += '\\';
    joined.append(name);
    return NormalizeListed(joined);
}

// Gives false and leaves parent alone when there is nothing further up. The input is copied into d
// first, so the parts looked at below are in normalized form.
bool ParentListed(const std::string& dir, std::size_t levelsAboveBase, std::string* parent) {
    std::string d = NormalizeListed(dir);
    if (IsRootedListed(d)) {
        std::size_t last = d.find_last_of("\\/");
        // The root itself ("\", "C:\", "\\server") has no parent.
        std::size_t rootEnd = 1;
        if (d.size() >= 2 && IsSep(d[0]) && IsSep(d[1])) {
            rootEnd = d.find('\\', 2);
            if (rootEnd == std::string::npos) return false;
            rootEnd = d.find('\\', rootEnd + 1);
            if (rootEnd == std::string::npos) return false;
        } else if (d.size() >= 2 && d[1] == ':') {
            rootEnd = 3;
        }
        // For "C:\a" the last separator, at 2, lies inside the root of length 3, so the parent is
        // "C:\"; for "C:\a\b" it is at 4 and the parent is "C:\a". In "\\srv\share\dir" the root
        // ends at 11, so the walk stops at "\\srv\share".
        if (d.size() <= rootEnd || last == std::string::npos) return false;
        *parent = last < rootEnd ? d.substr(0, rootEnd) : d.substr(0, last);
        return true;
    }
    // A path of nothing but ".." can only grow by another one, so the count is checked against the
    // limit: with levelsAboveBase 2, "..\.." has no parent. "." counts as zero levels and goes to
    // "..". A path with a real folder in it just loses its last part, as "..\a" becomes "..".
    std::size_t ups = 0;
    bool onlyUps = true;
    for (std::size_t at = 0; at <= d.size();) {
        std::size_t end = d.find('\\', at);
        if (end == std::string::npos) end = d.size();
        std::string_view part(d.data() + at, end - at);
        if (part == "..") {
            ++ups;
        } else if (part != ".") {
            onlyUps = false;
        }
        at = end + 1;
    }
    if (onlyUps) {
        if (ups + 1 > levelsAboveBase) return false;
        *parent = d == "." ? std::string("..") : d + "\\..";
        return true;
    }
    *parent = NormalizeListed(d + "\\..");
    return true;
}

}  // namespace lm
