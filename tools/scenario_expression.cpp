#include "tools/scenario_expression.h"

#include <cstdio>

#include "common/byte_reader.h"

namespace q::tool {
namespace {

struct Node {
    uint8_t type = 0;    // kTokVar, kTokConst or an operator
    uint32_t value = 0;  // leaves
    int left = -1, right = -1;
};

bool is_leaf(uint8_t type) { return type == kTokVar || type == kTokConst; }

struct OperatorInfo {
    const char* text;
    uint8_t type;
    int precedence;
};

// Binary operators of the infix form, by spelling.
constexpr OperatorInfo kOperators[] = {
    {"||", kTokOr, 0},  {"&&", kTokAnd, 1}, {"==", kTokEq, 2}, {"=", kTokEq, 2},   {"!=", kTokNe, 2},
    {"<>", kTokNe, 2},  {"<", kTokLt, 3},   {"<=", kTokLe, 3}, {">", kTokGt, 3},   {">=", kTokGe, 3},
    {"+", kTokAdd, 4},  {"-", kTokSub, 4},  {"*", kTokMul, 5}, {"/", kTokDiv, 5},  {"%", kTokMod, 5},
};

const OperatorInfo* operator_by_text(const SourceToken& t) {
    if (t.kind != TokenKind::Punct) return nullptr;
    for (const OperatorInfo& op : kOperators)
        if (t.text == op.text) return &op;
    return nullptr;
}

const OperatorInfo* operator_by_type(uint8_t type) {
    for (const OperatorInfo& op : kOperators)
        if (op.type == type) return &op;  // the first spelling is the one printed
    return nullptr;
}

class InfixParser {
public:
    InfixParser(const std::vector<SourceToken>& toks, size_t& pos, std::vector<Node>& nodes)
        : toks_(toks), pos_(pos), nodes_(nodes) {}

    int parse(int min_precedence) {
        int left = primary();
        if (left < 0) return -1;
        while (pos_ < toks_.size()) {
            const OperatorInfo* op = operator_by_text(toks_[pos_]);
            if (!op || op->precedence < min_precedence) break;
            ++pos_;
            int right = parse(op->precedence + 1);
            if (right < 0) return -1;
            left = add({op->type, 0, left, right});
        }
        return left;
    }

    Status status;

private:
    int add(Node n) {
        nodes_.push_back(n);
        return int(nodes_.size() - 1);
    }

    int fail(const std::string& message) {
        status = source_error(
            pos_ < toks_.size() ? toks_[pos_].pos : (toks_.empty() ? SourcePos{} : toks_.back().pos), message);
        return -1;
    }

    bool punct(const char* text) {
        if (pos_ < toks_.size() && toks_[pos_].kind == TokenKind::Punct && toks_[pos_].text == text) {
            ++pos_;
            return true;
        }
        return false;
    }

    int primary() {
        if (pos_ >= toks_.size()) return fail("expected a value");
        const SourceToken& t = toks_[pos_];
        if (punct("(")) {
            int inner = parse(0);
            if (inner < 0) return -1;
            if (!punct(")")) return fail("expected ')'");
            return inner;
        }
        if (punct("-")) {
            int inner = primary();
            if (inner < 0) return -1;
            if (nodes_[size_t(inner)].type == kTokConst) {
                nodes_[size_t(inner)].value = 0u - nodes_[size_t(inner)].value;
                return inner;
            }
            int zero = add({kTokConst, 0, -1, -1});
            return add({kTokSub, 0, zero, inner});
        }
        if (punct("!")) {
            int inner = primary();
            if (inner < 0) return -1;
            int zero = add({kTokConst, 0, -1, -1});
            return add({kTokEq, 0, inner, zero});
        }
        if (t.kind == TokenKind::Number) {
            ++pos_;
            return add({kTokConst, uint32_t(t.number), -1, -1});
        }
        if (t.kind == TokenKind::Ident && t.text == "V") {
            ++pos_;
            if (!punct("[")) return fail("expected '[' after V");
            if (pos_ >= toks_.size() || toks_[pos_].kind != TokenKind::Number) return fail("expected a variable index");
            uint32_t index = uint32_t(toks_[pos_++].number);
            if (!punct("]")) return fail("expected ']'");
            return add({kTokVar, index, -1, -1});
        }
        if (t.kind == TokenKind::Ident && t.text == "else") return fail("expected a value before 'else'");
        if (t.kind == TokenKind::Ident) return fail("unknown name '" + t.text + "' in a condition");
        return fail("expected a value, found '" + t.text + "'");
    }

    const std::vector<SourceToken>& toks_;
    size_t& pos_;
    std::vector<Node>& nodes_;
};

void put_token(std::vector<uint8_t>& out, uint8_t type, uint32_t value) {
    out.push_back(type);
    uint8_t v[4];
    put_u32be(v, value);
    out.insert(out.end(), v, v + 4);
}

void emit(const std::vector<Node>& nodes, int n, std::vector<uint8_t>& out) {
    const Node& node = nodes[size_t(n)];
    if (is_leaf(node.type)) {
        put_token(out, node.type, node.value);
        return;
    }
    put_token(out, kTokOpen, 0);
    emit(nodes, node.left, out);
    put_token(out, node.type, 0);
    emit(nodes, node.right, out);
    put_token(out, kTokClose, 0);
}

struct RawToken {
    uint8_t type;
    uint32_t value;
};

// Spellings of the raw token form.
const char* raw_spelling(uint8_t type) {
    switch (type) {
        case kTokOpen: return "(";
        case kTokClose: return ")";
        case kTokEnd: return "end";
        default: {
            const OperatorInfo* op = operator_by_type(type);
            return op ? op->text : nullptr;
        }
    }
}

Status parse_raw_tokens(const std::vector<SourceToken>& toks, size_t& pos, std::vector<uint8_t>& out) {
    auto fail = [&](const std::string& message) {
        return source_error(pos < toks.size() ? toks[pos].pos : toks.back().pos, message);
    };
    auto punct = [&](const char* text) {
        if (pos < toks.size() && toks[pos].kind == TokenKind::Punct && toks[pos].text == text) {
            ++pos;
            return true;
        }
        return false;
    };
    auto number = [&](uint32_t& v) {
        bool neg = punct("-");
        if (pos >= toks.size() || toks[pos].kind != TokenKind::Number) return false;
        v = uint32_t(toks[pos++].number);
        if (neg) v = 0u - v;
        return true;
    };
    ++pos;  // "tokens"
    if (!punct("[")) return fail("expected '[' after tokens");
    while (!punct("]")) {
        if (pos >= toks.size()) return fail("expected ']' to close the token list");
        const SourceToken& t = toks[pos];
        if (t.kind == TokenKind::Number) {
            put_token(out, kTokConst, uint32_t(t.number));
            ++pos;
        } else if (t.kind == TokenKind::Ident && t.text == "V") {
            ++pos;
            uint32_t index;
            if (!punct("[") || !number(index) || !punct("]")) return fail("expected V[index]");
            put_token(out, kTokVar, index);
        } else if (t.kind == TokenKind::Ident && t.text == "end") {
            put_token(out, kTokEnd, 0);
            ++pos;
        } else if (t.kind == TokenKind::Ident && t.text == "op") {
            ++pos;
            uint32_t type, value;
            if (!punct("(") || !number(type) || type > 255 || !punct(",") || !number(value) || !punct(")"))
                return fail("expected op(TYPE, VALUE) with a type 0-255");
            put_token(out, uint8_t(type), value);
        } else if (t.kind == TokenKind::Punct && (t.text == "(" || t.text == ")")) {
            put_token(out, t.text == "(" ? kTokOpen : kTokClose, 0);
            ++pos;
        } else if (const OperatorInfo* op = operator_by_text(t)) {
            put_token(out, op->type, 0);
            ++pos;
        } else {
            return fail("unexpected '" + t.text + "' in a token list");
        }
    }
    return {};
}

// Rebuilds the tree the compiler would have emitted these tokens from; -1 when
// the list does not have that shape.
class ShapeReader {
public:
    ShapeReader(const std::vector<RawToken>& toks, std::vector<Node>& nodes) : toks_(toks), nodes_(nodes) {}

    int root() {
        if (toks_.size() == 4 && toks_[0].type == kTokOpen && is_leaf(toks_[1].type) && toks_[2].type == kTokClose &&
            plain(0) && plain(2) && plain(3) && toks_[3].type == kTokEnd) {
            nodes_.push_back({toks_[1].type, toks_[1].value, -1, -1});
            return 0;
        }
        int n = group();
        if (n < 0 || at_ + 1 != toks_.size() || toks_[at_].type != kTokEnd || !plain(at_)) return -1;
        return n;
    }

private:
    bool plain(size_t i) const { return toks_[i].value == 0; }

    int operand() {
        if (at_ >= toks_.size()) return -1;
        if (is_leaf(toks_[at_].type)) {
            nodes_.push_back({toks_[at_].type, toks_[at_].value, -1, -1});
            ++at_;
            return int(nodes_.size() - 1);
        }
        return group();
    }

    int group() {
        if (at_ >= toks_.size() || toks_[at_].type != kTokOpen || !plain(at_)) return -1;
        ++at_;
        int left = operand();
        if (left < 0 || at_ >= toks_.size()) return -1;
        uint8_t op = toks_[at_].type;
        if (!operator_by_type(op) || !plain(at_)) return -1;
        ++at_;
        int right = operand();
        if (right < 0 || at_ >= toks_.size() || toks_[at_].type != kTokClose || !plain(at_)) return -1;
        ++at_;
        nodes_.push_back({op, 0, left, right});
        return int(nodes_.size() - 1);
    }

    const std::vector<RawToken>& toks_;
    std::vector<Node>& nodes_;
    size_t at_ = 0;
};

std::string leaf_text(const Node& n) {
    if (n.type == kTokVar) return "V[" + std::to_string(n.value) + "]";
    return std::to_string(int32_t(n.value));
}

std::string infix_text(const std::vector<Node>& nodes, int n, int parent_precedence, bool right_side) {
    const Node& node = nodes[size_t(n)];
    if (is_leaf(node.type)) return leaf_text(node);
    const OperatorInfo* op = operator_by_type(node.type);
    std::string s = infix_text(nodes, node.left, op->precedence, false) + " " + op->text + " " +
                    infix_text(nodes, node.right, op->precedence, true);
    bool parens = op->precedence < parent_precedence || (op->precedence == parent_precedence && right_side);
    return parens ? "(" + s + ")" : s;
}

std::string raw_text(const std::vector<RawToken>& toks) {
    std::string s = "tokens[";
    for (const RawToken& t : toks) {
        s += ' ';
        const char* spelling = raw_spelling(t.type);
        char buf[48];
        if (t.type == kTokVar) {
            s += "V[" + std::to_string(t.value) + "]";
        } else if (t.type == kTokConst) {
            if (int32_t(t.value) >= 0) s += std::to_string(t.value);
            else {
                std::snprintf(buf, sizeof buf, "0x%08X", t.value);
                s += buf;
            }
        } else if (spelling && t.value == 0) {
            s += spelling;
        } else {
            std::snprintf(buf, sizeof buf, "op(0x%02X, 0x%X)", t.type, t.value);
            s += buf;
        }
    }
    return s + " ]";
}

}  // namespace

Status compile_condition(const std::vector<SourceToken>& toks, size_t& pos, std::vector<uint8_t>& out) {
    if (pos < toks.size() && toks[pos].kind == TokenKind::Ident && toks[pos].text == "tokens" &&
        pos + 1 < toks.size() && toks[pos + 1].text == "[")
        return parse_raw_tokens(toks, pos, out);
    std::vector<Node> nodes;
    InfixParser parser(toks, pos, nodes);
    int root = parser.parse(0);
    if (root < 0) return parser.status;
    if (is_leaf(nodes[size_t(root)].type)) {
        put_token(out, kTokOpen, 0);
        emit(nodes, root, out);
        put_token(out, kTokClose, 0);
    } else {
        emit(nodes, root, out);
    }
    put_token(out, kTokEnd, 0);
    return {};
}

std::string decompile_condition(const uint8_t* tokens, size_t size) {
    if (size % 5) return {};
    std::vector<RawToken> toks;
    for (size_t i = 0; i < size; i += 5) toks.push_back({tokens[i], get_u32be(tokens + i + 1)});
    std::vector<Node> nodes;
    ShapeReader shape(toks, nodes);
    int root = shape.root();
    if (root >= 0) {
        std::string text = infix_text(nodes, root, -1, false);
        // Only when the compiler gives these exact bytes back.
        std::vector<SourceToken> lexed;
        std::vector<uint8_t> again;
        size_t pos = 0;
        if (lex_line(text, 1, lexed) && compile_condition(lexed, pos, again) &&
            pos == lexed.size() && again.size() == size && std::equal(again.begin(), again.end(), tokens))
            return text;
    }
    return raw_text(toks);
}

}  // namespace q::tool
