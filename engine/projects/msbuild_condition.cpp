// A recursive descent over the condition's tokens. Nesting is bounded: a
// condition deeper than kMaxNesting is one that cannot be parsed, so a
// crafted one never exhausts the stack.
#include "engine/projects/msbuild_condition.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace lm {
namespace {

// Only parentheses count towards it: Primary adds one for each "(" it enters, so 64 nested pairs
// parse and the 65th makes Or fail.
constexpr int kMaxNesting = 64;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) return false;
    }
    return true;
}

// The dot and the hyphen let an unquoted number such as -1.5 be a single word.
bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

enum class Tok { kString, kWord, kOpen, kClose, kNot, kEq, kNe, kLt, kGt, kLe, kGe, kComma, kEnd };

// The text is a view into the condition, not a copy, so the condition must outlive its tokens.
// Operators and punctuation leave it empty.
struct Token {
    Tok kind;
    std::string_view text;  // a string's content, a word, or a $(...) reference
};

// Splits the condition; false when some character has no meaning here.
bool Tokenize(std::string_view s, std::vector<Token>& out) {
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (IsBlank(c)) {
            ++i;
        } else if (c == '\'' || c == '"' || c == '`') {
            // A string ends at the kind of quote that opened it, so the other two kinds may stand
            // inside it.
            std::size_t end = s.find(c, i + 1);
            if (end == std::string_view::npos) return false;
            out.push_back(Token{Tok::kString, s.substr(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == '$' && i + 1 < s.size() && s[i + 1] == '(') {
            // An unquoted reference: up to its closing parenthesis.
            int depth = 0;
            // Starts on the "(" itself, which brings depth to 1. In "$(A.Substring($(N)))" depth
            // climbs to 3 and the third ")" brings it back to 0; a parenthesis inside quotes is
            // not counted.
            std::size_t j = i + 1;
            char quote = 0;
            for (; j < s.size(); ++j) {
                char d = s[j];
                if (quote != 0) {
                    if (d == quote) quote = 0;
                } else if (d == '\'' || d == '"' || d == '`') {
                    quote = d;
                } else if (d == '(') {
                    ++depth;
                } else if (d == ')' && --depth == 0) {
                    break;
                }
            }
            if (j >= s.size()) return false;
            // Kept with its "$(" and ")", since the text still has to be expanded as a reference.
            out.push_back(Token{Tok::kString, s.substr(i, j + 1 - i)});
            i = j + 1;
        } else if (c == '(') {
            out.push_back(Token{Tok::kOpen, {}});
            ++i;
        } else if (c == ')') {
            out.push_back(Token{Tok::kClose, {}});
            ++i;
        } else if (c == ',') {
            out.push_back(Token{Tok::kComma, {}});
            ++i;
        } else if (c == '=' && i + 1 < s.size() && s[i + 1] == '=') {
            // A single "=" matches no branch and makes the whole condition fail.
            out.push_back(Token{Tok::kEq, {}});
            i += 2;
        } else if (c == '!' && i + 1 < s.size() && s[i + 1] == '=') {
            out.push_back(Token{Tok::kNe, {}});
            i += 2;
        } else if (c == '!') {
            out.push_back(Token{Tok::kNot, {}});
            ++i;
        } else if (c == '<' || c == '>') {
            bool eq = i + 1 < s.size() && s[i + 1] == '=';
            Tok t = c == '<' ? (eq ? Tok::kLe : Tok::kLt) : (eq ? Tok::kGe : Tok::kGt);
            out.push_back(Token{t, {}});
            i += eq ? 2 : 1;
        } else if (IsWordChar(c)) {
            std::size_t j = i;
            while (j < s.size() && IsWordChar(s[j])) ++j;
            out.push_back(Token{Tok::kWord, s.substr(i, j - i)});
            i = j;
        } else {
            return false;  // @(...), %(...) and anything else not known here
        }
    }
    // The parser relies on this last token: Peek then has something to return at every step, and
    // looking one past a word stays in range.
    out.push_back(Token{Tok::kEnd, {}});
    return true;
}

bool ParseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        *value = static_cast<double>(std::strtoull(begin + 2, &end, 16));
    } else {
        *value = std::strtod(begin, &end);
    }
    // The whole text has to be used up: "0x10" gives 16 and "17.0" gives 17, but "17.0.1" stops at
    // ".1" and is no number.
    return end != nullptr && *end == '\0';
}

// One method for each level of binding, loosest first: Or, And, Not, Primary. Each returns whether
// it could parse, gives the result through value, and on success leaves at_ just past what it
// read. Tokens and scope are held by reference and must outlive the parser.
class Parser {
  public:
    Parser(const std::vector<Token>& tokens, const ExpandScope& scope)
        : tokens_(tokens), scope_(scope) {}

    // False when the condition cannot be parsed.
    bool Parse(bool* value) {
        if (!Or(value, 0)) return false;
        // Tokens left over are a failure: "true false" reads the first word and then finds another
        // where the end should be.
        return tokens_[at_].kind == Tok::kEnd;
    }

  private:
    const Token& Peek() const { return tokens_[at_]; }
    bool IsKeyword(const char* word) const {
        // A quoted 'or' is a kString token and so is not taken for the operator.
        return Peek().kind == Tok::kWord && SameWord(Peek().text, word);
    }

    bool Or(bool* value, int depth) {
        if (depth > kMaxNesting) return false;
        if (!And(value, depth)) return false;
        while (IsKeyword("or")) {
            ++at_;
            bool rhs = false;
            // Parsed even when the left side has already settled the result, because at_ must move
            // past it. An unparsable right side therefore fails the whole condition; And works the
            // same way.
            if (!And(&rhs, depth)) return false;
            *value = *value || rhs;
        }
        return true;
    }

    bool And(bool* value, int depth) {
        if (!Not(value, depth)) return false;
        while (IsKeyword("and")) {
            ++at_;
            bool rhs = false;
            if (!Not(&rhs, depth)) return false;
            *value = *value && rhs;
        }
        return true;
    }

    bool Not(bool* value, int depth) {
        // Counted in a loop, so a long run of "!" takes no stack. The sign covers the whole
        // comparison that Primary reads: !'a' == 'b' is the opposite of 'a' == 'b', hence true.
        int nots = 0;
        while (Peek().kind == Tok::kNot) {
            ++at_;
            ++nots;
        }
        if (!Primary(value, depth)) return false;
        if (nots % 2 == 1) *value = !*value;
        return true;
    }

    std::string Expand(std::string_view text) const {
        return ExpandProperties(text, scope_, ExpandMode::kCondition).text;
    }

    bool Operand(std::string* out) {
        const Token& t = Peek();
        if (t.kind != Tok::kString && t.kind != Tok::kWord) return false;
        // Item lists and metadata are a build's, not known here.
        if (t.text.find("@(") != std::string_view::npos ||
            t.text.find("%(") != std::string_view::npos)
            return false;
        *out = Expand(t.text);
        ++at_;
        return true;
    }

    bool Primary(bool* value, int depth) {
        if (Peek().kind == Tok::kOpen) {
            ++at_;
            if (!Or(value, depth + 1)) return false;
            if (Peek().kind != Tok::kClose) return false;
            ++at_;
            return true;
        }
        // An "and" or "or" before a parenthesis is not mistaken for a call, as the loops in And
        // and Or step over the operator before an operand is read.
        if (Peek().kind == Tok::kWord && tokens_[at_ + 1].kind == Tok::kOpen) {
            return Function(value);
        }
        std::string lhs;
        if (!Operand(&lhs)) return false;
        Tok op = Peek().kind;
        if (op != Tok::kEq && op != Tok::kNe && op != Tok::kLt && op != Tok::kGt &&
            op != Tok::kLe && op != Tok::kGe) {
            // A lone operand is a boolean word.
            if (SameWord(lhs, "true") || SameWord(lhs, "on") || SameWord(lhs, "yes")) {
                *value = true;
                return true;
            }
            if (SameWord(lhs, "false") || SameWord(lhs, "off") || SameWord(lhs, "no")) {
                *value = false;
                return true;
            }
            // Other text, the empty one included, is no boolean; the condition then counts as
            // unparsable, which ConditionHolds answers with true.
            return false;
        }
        ++at_;
        std::string rhs;
        if (!Operand(&rhs)) return false;
        // Equality compares text without regard to case, not numbers: '1.0' == '1' is false,
        // although '1.0' >= '1' is true.
        if (op == Tok::kEq || op == Tok::kNe) {
            *value = SameWord(lhs, rhs) == (op == Tok::kEq);
            return true;
        }
        double a = 0;
        double b = 0;
        // Ordering needs a number on both sides; anything else is a failure to parse, not a false
        // result.
        if (!ParseNumber(lhs, &a) || !ParseNumber(rhs, &b)) return false;
        *value = op == Tok::kLt ? a < b : op == Tok::kGt ? a > b : op == Tok::kLe ? a <= b : a >= b;
        return true;
    }

    bool Function(bool* value) {
        std::string_view name = Peek().text;
        // Steps over the name and the "(", both already checked by Primary. The reference taken
        // next stays on the argument while Operand moves at_ on.
        at_ += 2;
        const Token& argument = Peek();
        std::string arg;
        if (!Operand(&arg)) return false;
        // Exactly one argument is taken, so a comma here fails the parse.
        if (Peek().kind != Tok::kClose) return false;
        ++at_;
        std::size_t b = 0;
        while (b < arg.size() && IsBlank(arg[b])) ++b;
        std::size_t e = arg.size();
        while (e > b && IsBlank(arg[e - 1])) --e;
        arg = arg.substr(b, e - b);
        // With no exists callback, or an argument that is blank once expanded, the answer is false
        // and the parse still succeeds.
        if (SameWord(name, "Exists")) {
            // Expanded again for where its path starts: a directory
            // property's value is a path of its own, another is the
            // project's directory's.
            PropertyValue path = ExpandProperties(argument.text, scope_, ExpandMode::kCondition);
            *value = !arg.empty() && scope_.exists != nullptr && *scope_.exists &&
                     (*scope_.exists)(ListedPathOf(path, scope_.projectDirectory));
            return true;
        }
        if (SameWord(name, "HasTrailingSlash")) {
            *value = !arg.empty() && (arg.back() == '\\' || arg.back() == '/');
            return true;
        }
        // A function not known here makes the condition unparsable, even where its argument was
        // read.
        return false;
    }

    const std::vector<Token>& tokens_;
    const ExpandScope& scope_;
    std::size_t at_ = 0;
};

}  // namespace

// Leans towards true: a condition that is blank, cannot be split into tokens or cannot be parsed
// holds. False comes only from one that was read to its end and found false.
bool ConditionHolds(std::string_view condition, const ExpandScope& scope) {
    std::vector<Token> tokens;
    bool blank = true;
    for (char c : condition) blank = blank && IsBlank(c);
    if (blank) return true;
    if (!Tokenize(condition, tokens)) return true;
    bool value = true;
    Parser parser(tokens, scope);
    // Parse may have written to value before it failed, so value counts only after a success.
    if (!parser.Parse(&value)) return true;
    return value;
}

}  // namespace lm
