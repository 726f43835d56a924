/*
 * Turns one statement written in a driver's dialect into the text the engine runs. The text is
 * made UTF-8 and lexed into tokens. Each rewriting pass reads those original tokens and records
 * new text for single tokens in a map keyed by token index, so the source is never edited. Render
 * then stitches the tokens back together with the original blanks and comments between them. An
 * ALTER TABLE comes back as one statement per ADD or DROP clause, all sharing the rewritten head;
 * any other statement comes back as exactly one.
 */
#include "platform/dbengine/SqlDialect.h"

#include "platform/dbengine/DbiError.h"
#include "platform/dbengine/DbiResult.h"
#include "platform/dbengine/SqlLexer.h"
#include "platform/rtl/CodePage.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace {

using Replacements = std::map<std::size_t, std::string>; // token index -> new text

// The UTF-8 text and its tokens. Both helpers check the index, so passes may look past the last
// token and simply get false.
struct Statement {
    std::string_view sql;
    std::vector<SqlToken> tokens;

    bool Is(std::size_t index, std::string_view keyword) const
    {
        return index < tokens.size() && IsKeyword(sql, tokens[index], keyword);
    }
    bool IsSymbol(std::size_t index, char symbol) const
    {
        return index < tokens.size() && tokens[index].kind == SqlTokenKind::Symbol &&
               tokens[index].end - tokens[index].begin == 1 && sql[tokens[index].begin] == symbol;
    }
};

// Text of tokens [first, last) with the replacements applied; what lies between tokens
// (blanks, comments) is kept.
std::string Render(const Statement& st, const Replacements& repl, std::size_t first, std::size_t last)
{
    std::string out;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first)
            out.append(st.sql.substr(st.tokens[i - 1].end, st.tokens[i].begin - st.tokens[i - 1].end));
        auto found = repl.find(i);
        out.append(found != repl.end() ? std::string_view(found->second) : st.tokens[i].TextIn(st.sql));
    }
    return out;
}

// Strips the outer quotes and undoes doubling of the opening quote character: 'it''s' gives it's,
// because on a doubled quote one is kept and the next skipped. Needs at least the two outer
// quotes.
std::string Unquote(std::string_view quoted)
{
    const char q = quoted.front();
    std::string out;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        out += quoted[i];
        if (quoted[i] == q && quoted[i + 1] == q)
            ++i;
    }
    return out;
}

// Doubles each inner double quote, so a"b becomes "a""b".
std::string QuoteName(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// A quoted file name names the table without its extension.
std::string TableNameOf(std::string_view fileName, SqlDialect dialect)
{
    std::string name(fileName);
    // Only Paradox drops a .db ending, in any case: 'Clienti.DB' becomes "Clienti", while a
    // three-character name such as '.db' stays whole rather than empty. Other dialects quote the
    // file name unchanged.
    if (dialect == SqlDialect::Paradox && name.size() > 3) {
        std::string ext = name.substr(name.size() - 3);
        for (char& c : ext)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (ext == ".db")
            name.resize(name.size() - 3);
    }
    return QuoteName(name);
}

// Keywords that close a FROM list at the current depth, so a later comma no longer announces a
// table.
bool EndsFromList(const Statement& st, std::size_t i)
{
    static constexpr std::string_view enders[] = {"WHERE", "GROUP", "ORDER", "HAVING", "LIMIT", "UNION",
                                                  "EXCEPT", "INTERSECT", "ON", "USING", "SET", "WINDOW"};
    for (std::string_view k : enders)
        if (st.Is(i, k))
            return true;
    return false;
}

bool IsCreateIndex(const Statement& st)
{
    return st.Is(0, "CREATE") && (st.Is(1, "INDEX") || (st.Is(1, "UNIQUE") && st.Is(2, "INDEX")));
}

// Quoted names standing where a table is named become the engine's quoted identifiers.
void RewriteTableNames(const Statement& st, SqlDialect dialect, Replacements& repl)
{
    // expectTable says the next token names a table. fromLists lets a comma continue a table list
    // only at the depth of the innermost open FROM.
    bool expectTable = false;
    int depth = 0;
    std::vector<int> fromLists; // depths of the FROM lists being read
    const bool createIndex = IsCreateIndex(st);
    for (std::size_t i = 0; i < st.tokens.size(); ++i) {
        const SqlToken& t = st.tokens[i];
        // IF, NOT, EXISTS and ONLY between the keyword and the name are passed over with
        // expectTable still set.
        if (expectTable) {
            if (st.Is(i, "IF") || st.Is(i, "NOT") || st.Is(i, "EXISTS") || st.Is(i, "ONLY"))
                continue;
            // A schema before the name, plain or quoted ("main.'clienti.db'"): the name follows
            // the point.
            const bool name = t.kind == SqlTokenKind::Word || t.kind == SqlTokenKind::QuotedName ||
                              t.kind == SqlTokenKind::BracketName;
            if (name && st.IsSymbol(i + 1, '.')) {
                ++i;
                continue;
            }
            expectTable = false;
            // Only single-quoted strings and double-quoted names are rewritten. A bare word or
            // bracket name stays as written, and any other token, such as the '(' of a subquery
            // after FROM, falls through to be counted below.
            if (t.kind == SqlTokenKind::String || t.kind == SqlTokenKind::QuotedName) {
                repl[i] = TableNameOf(Unquote(t.TextIn(st.sql)), dialect);
                continue;
            }
        }
        if (st.IsSymbol(i, '(')) {
            ++depth;
        } else if (st.IsSymbol(i, ')')) {
            // Closing a parenthesis ends every FROM list opened inside it, such as a subquery's.
            while (!fromLists.empty() && fromLists.back() >= depth)
                fromLists.pop_back();
            --depth;
        } else if (st.IsSymbol(i, ',')) {
            // In "FROM 'a.db' x, 'b.db'" the comma is at the FROM's own depth, so 'b.db' is
            // rewritten; commas inside a function call one level deeper are not.
            expectTable = !fromLists.empty() && fromLists.back() == depth;
        } else if (st.Is(i, "FROM")) {
            fromLists.push_back(depth);
            expectTable = true;
        } else if (st.Is(i, "JOIN") || st.Is(i, "INTO") || st.Is(i, "UPDATE") || st.Is(i, "TABLE") ||
                   (createIndex && st.Is(i, "ON"))) {
            // ON names a table only in CREATE INDEX; elsewhere it starts a join condition.
            expectTable = true;
        }
        // After WHERE, GROUP and the like the list at this depth is closed, so in ORDER BY a, b
        // the comma names no table.
        if (EndsFromList(st, i) && !fromLists.empty() && fromLists.back() == depth)
            fromLists.pop_back();
    }
}

// The drivers' autoincrement types are the engine's integer key with autoincrement.
void RewriteAutoIncrement(const Statement& st, SqlDialect dialect, Replacements& repl)
{
    if (!(st.Is(0, "CREATE") && st.Is(1, "TABLE")))
        return;
    // Each occurrence of the type after CREATE TABLE becomes the engine's autoincrementing integer
    // key.
    const std::string_view type = dialect == SqlDialect::Paradox ? "AUTOINC" : "COUNTER";
    for (std::size_t i = 2; i < st.tokens.size(); ++i)
        if (st.Is(i, type))
            repl[i] = "INTEGER PRIMARY KEY AUTOINCREMENT";
}

std::string PlainName(const Statement& st, const SqlToken& token)
{
    const std::string_view text = token.TextIn(st.sql);
    if (token.kind == SqlTokenKind::QuotedName)
        return Unquote(text);
    if (token.kind == SqlTokenKind::BracketName)
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

// The engine's type affinity of a declared type is text when the name holds CHAR, CLOB or
// TEXT and no INT.
bool EngineKeepsText(std::string_view declaredType)
{
    // An ASCII upper-case copy, so "varchar" matches like "VARCHAR".
    std::string upper(declaredType);
    for (char& c : upper)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const auto holds = [&](std::string_view part) { return upper.find(part) != std::string::npos; };
    // VARCHAR(20) keeps text; POINT holds INT and does not; MEMO holds none of the three and does
    // not either.
    return !holds("INT") && (holds("CHAR") || holds("CLOB") || holds("TEXT"));
}

// The type word of a column definition "name TYPE..." in [first, last), declared so that
// the engine keeps text as written.
void KeepTextAsWritten(const Statement& st, Replacements& repl, std::size_t first, std::size_t last)
{
    // The type is the token right after the column name; no type, or a non-word there, leaves the
    // definition alone.
    const std::size_t type = first + 1;
    if (type >= last || st.tokens[type].kind != SqlTokenKind::Word)
        return;
    const std::string_view word = st.tokens[type].TextIn(st.sql);
    // Only the type word is passed on, so a length in parentheses stays as separate tokens after
    // it.
    const std::string declared = EngineColumnType(word);
    if (declared != word)
        repl[type] = declared;
}

// The drivers refuse a text longer than its column's declared length, so a column
// definition "name CHAR(n)" (VARCHAR, TEXT, ALPHA alike) in [first, last) gets a check.
void AddLengthCheck(const Statement& st, Replacements& repl, std::size_t first, std::size_t last)
{
    const std::size_t type = first + 1;
    // type + 3 must lie inside the definition so TYPE ( n ) are all there; CHAR with no length, or
    // another type, gets no check.
    if (type + 3 >= last || !(st.Is(type, "CHAR") || st.Is(type, "VARCHAR") || st.Is(type, "TEXT") ||
                               st.Is(type, "ALPHA")))
        return;
    if (!st.IsSymbol(type + 1, '('))
        return;
    // A declared length is a plain decimal number in range, or the statement is refused.
    int declared = 0;
    // A non-number or a missing ')' refuses the statement. The message quotes from the type word
    // to the first ')' in the definition, or to its last token when none: "Invalid column length:
    // CHAR(x)".
    if (st.tokens[type + 2].kind != SqlTokenKind::Number || !st.IsSymbol(type + 3, ')') ||
        !ParseColumnLength(st.tokens[type + 2].TextIn(st.sql), declared)) {
        std::size_t end = type + 2;
        while (end < last && !st.IsSymbol(end, ')'))
            ++end;
        throw EDbiError("Invalid column length: " +
                        AnsiString(std::string(st.sql.substr(st.tokens[type].begin,
                                                             st.tokens[std::min(end, last - 1)].end -
                                                                 st.tokens[type].begin))));
    }
    const SqlToken& name = st.tokens[first];
    // The length is checked before the name, so a bad length is refused even when the name token
    // is of another kind and gets no check.
    if (name.kind != SqlTokenKind::Word && name.kind != SqlTokenKind::QuotedName &&
        name.kind != SqlTokenKind::BracketName)
        return;
    const std::string length = std::to_string(declared);
    // The closing ')' becomes itself plus a named CHECK: Nome CHAR(20) becomes Nome CHAR(20)
    // CONSTRAINT "value too long for column Nome (20)" CHECK (length(Nome) <= 20). The constraint
    // name is the message the engine reports when a row breaks it; length() uses the name as
    // written, quotes included.
    repl[type + 3] = ") CONSTRAINT " + QuoteName("value too long for column " + PlainName(st, name) + " (" + length + ")") +
                     " CHECK (length(" + std::string(name.TextIn(st.sql)) + ") <= " + length + ")";
}

// A column definition in [first, last), as the engine declares it.
void DefineColumn(const Statement& st, Replacements& repl, std::size_t first, std::size_t last)
{
    // The two write different tokens, the type word and the closing ')', so both take effect.
    KeepTextAsWritten(st, repl, first, last);
    AddLengthCheck(st, repl, first, last);
}

// The column definitions of a CREATE TABLE, as the engine declares them.
void DefineCreateTableColumns(const Statement& st, Replacements& repl)
{
    if (!(st.Is(0, "CREATE") && st.Is(1, "TABLE")))
        return;
    // The table name is the single token at i, so the definitions must open at i + 1; anything
    // else there, such as CREATE TABLE t AS SELECT, gets no column rewriting.
    std::size_t i = 2;
    if (st.Is(i, "IF") && st.Is(i + 1, "NOT") && st.Is(i + 2, "EXISTS"))
        i += 3;
    if (!st.IsSymbol(i + 1, '('))
        return;
    int depth = 0;
    std::size_t start = i + 2;
    for (std::size_t k = i + 2; k < st.tokens.size(); ++k) {
        // Each definition ends at a depth-0 comma or the final ')'; commas inside CHAR(5) or
        // CHECK(...) are deeper. In "(a CHAR(5), PRIMARY KEY (a))" only a is defined, table
        // constraints being skipped.
        const bool close = st.IsSymbol(k, ')') && depth == 0;
        if (close || (depth == 0 && st.IsSymbol(k, ','))) {
            if (!(st.Is(start, "CONSTRAINT") || st.Is(start, "PRIMARY") || st.Is(start, "UNIQUE") ||
                  st.Is(start, "CHECK") || st.Is(start, "FOREIGN")))
                DefineColumn(st, repl, start, k);
            start = k + 1;
            if (close)
                return;
        } else if (st.IsSymbol(k, '(')) {
            ++depth;
        } else if (st.IsSymbol(k, ')')) {
            --depth;
        }
    }
}

// "ALTER TABLE t ADD a x, ADD COLUMN b y, DROP c": one ALTER per clause. The table may be
// named through the schema of an attached database ("report.t").
std::vector<std::string> SplitAlterTable(const Statement& st, Replacements repl)
{
    // With a schema, "report . t" fills tokens 2 to 4 and clauses start at 5, else at 3. The head
    // reuses the table-name rewrite already in repl, which is a copy, so column rewrites here stay
    // local.
    const std::size_t clauses = st.IsSymbol(3, '.') && st.tokens.size() > 5 ? 5 : 3;
    const std::string head = "ALTER TABLE " + Render(st, repl, 2, clauses) + " ";
    // A clause starts at a depth-0 comma followed by ADD or DROP; any other comma stays inside its
    // clause.
    std::vector<std::size_t> starts{clauses};
    int depth = 0;
    for (std::size_t i = clauses; i < st.tokens.size(); ++i) {
        if (st.IsSymbol(i, '('))
            ++depth;
        else if (st.IsSymbol(i, ')'))
            --depth;
        else if (depth == 0 && st.IsSymbol(i, ',') && (st.Is(i + 1, "ADD") || st.Is(i + 1, "DROP")))
            starts.push_back(i + 1);
    }
    std::vector<std::string> out;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t first = starts[k];
        // last stops before the comma preceding the next clause, so no clause ends in a comma.
        const std::size_t last = k + 1 < starts.size() ? starts[k + 1] - 1 : st.tokens.size();
        // A clause that is neither ADD nor DROP, such as RENAME TO, is rendered unchanged after
        // the head.
        if (!(st.Is(first, "ADD") || st.Is(first, "DROP"))) {
            out.push_back(head + Render(st, repl, first, last));
            continue;
        }
        // The optional COLUMN is dropped and written back uniformly: "ADD a CHAR(5), DROP b"
        // yields "ALTER TABLE t ADD COLUMN a CHAR(5)..." and "ALTER TABLE t DROP COLUMN b"; only
        // ADD bodies are defined as columns.
        const std::size_t body = st.Is(first + 1, "COLUMN") ? first + 2 : first + 1;
        if (body >= last)
            throw EDbiError("Column definition missing in ALTER TABLE");
        if (st.Is(first, "ADD"))
            DefineColumn(st, repl, body, last);
        out.push_back(head + (st.Is(first, "ADD") ? "ADD COLUMN " : "DROP COLUMN ") + Render(st, repl, body, last));
    }
    return out;
}

// Drops trailing semicolons; refuses any text after the first statement.
void CheckSingleStatement(std::vector<SqlToken>& tokens)
{
    // "SELECT 1;;" becomes SELECT 1, a lone ";" is empty, and "SELECT 1; DROP t" is refused before
    // any rewriting.
    while (!tokens.empty() && tokens.back().kind == SqlTokenKind::Semicolon)
        tokens.pop_back();
    if (tokens.empty())
        throw EDbiError("The statement is empty");
    for (const SqlToken& t : tokens)
        if (t.kind == SqlTokenKind::Semicolon)
            throw EDbiError("Only one statement can be run at a time: text follows the first statement");
}

} // namespace

std::vector<std::string> TranslateStatement(const AnsiString& text, SqlDialect dialect)
{
    // Token offsets and every string returned are UTF-8 from here on.
    const std::string utf8 = AnsiToUtf8(text);
    Statement st{utf8, LexSql(utf8)};
    // Runs before the passes so they never see trailing semicolons.
    CheckSingleStatement(st.tokens);
    Replacements repl;
    RewriteTableNames(st, dialect, repl);
    RewriteAutoIncrement(st, dialect, repl);
    DefineCreateTableColumns(st, repl);
    // More than three tokens means at least one clause follows ALTER TABLE and the name.
    if (st.Is(0, "ALTER") && st.Is(1, "TABLE") && st.tokens.size() > 3)
        return SplitAlterTable(st, repl);
    return {Render(st, repl, 0, st.tokens.size())};
}

std::string EngineColumnType(std::string_view driverType)
{
    // wordEnd is the length of the leading run of ASCII letters: 5 for "ALPHA(20)".
    std::size_t wordEnd = 0;
    while (wordEnd < driverType.size() && ((driverType[wordEnd] >= 'A' && driverType[wordEnd] <= 'Z') ||
                                           (driverType[wordEnd] >= 'a' && driverType[wordEnd] <= 'z')))
        ++wordEnd;
    const DbiFieldType kind = DescribeDeclaredType(AnsiString(), AnsiString(std::string(driverType))).type;
    // Types not described as String or Memo, and text types the engine already reads as text, come
    // back unchanged.
    if ((kind != DbiFieldType::String && kind != DbiFieldType::Memo) || EngineKeepsText(driverType))
        return std::string(driverType);
    // Otherwise " TEXT" goes after the leading word, so the declared name holds TEXT while keeping
    // the driver's word first: ALPHA(20) becomes ALPHA TEXT(20).
    return std::string(driverType.substr(0, wordEnd)) + " TEXT" + std::string(driverType.substr(wordEnd));
}
