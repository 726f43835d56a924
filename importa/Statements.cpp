/*
 * Runs statement text on a query, reads fields as text, and builds literals for statement text:
 * text values between single quotes with inner quotes doubled, numbers only after a check that
 * they are plain numbers. TChangedText collects, over one source row, the fields whose text
 * changed, and reports them on one line.
 */
#include "importa/Statements.h"

#include "importa/UnitInitialization.h"
#include "platform/rtl/ErrorOutput.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <string>

void RunStatement(TQuery* query, const AnsiString& text)
{
    // Clearing first keeps the previous statement's text from staying ahead of the new one.
    query->SQL()->Clear();
    query->SQL()->Add(text);
    query->ExecSQL();
}

void OpenStatement(TQuery* query, const AnsiString& text)
{
    query->SQL()->Clear();
    query->SQL()->Add(text);
    query->Open();
}

AnsiString FieldText(TQuery* query, const char* name) { return query->FieldByName(name)->AsString(); }

std::string FieldUtf8(TQuery* query, const char* name) { return query->FieldByName(name)->AsUtf8(); }

void TChangedText::Check(TQuery* query, std::span<const char* const> fields)
{
    // Each call adds to the same comma-separated list, so a row's read fields and looked-up fields
    // can be checked in separate calls; a name checked twice and changed twice is listed twice.
    for (const char* field : fields) {
        if (!query->FieldByName(field)->TextChanged())
            continue;
        if (!fields_.empty())
            fields_ += ", ";
        fields_ += field;
    }
}

void TChangedText::Report(const char* table, const std::string& code) const
{
    if (fields_.empty())
        return;
    std::string row = table;
    if (!code.empty())
        row += ", row " + code;
    WriteErrorLineUtf8(kProgramName, row + ": " + fields_ +
                                         ": characters the code page cannot hold are stored as \"?\"");
}

AnsiString ReplaceAll(const AnsiString& value, const AnsiString& oldText, const AnsiString& newText)
{
    return StringReplace(value, oldText, newText, {rfReplaceAll});
}

void ReplaceChar(AnsiString& value, char oldChar, char newChar)
{
    std::replace(value.str().begin(), value.str().end(), oldChar, newChar);
}

void DropChar(AnsiString& value, char oldChar) { std::erase(value.str(), oldChar); }

namespace {

void AppendQuoted(std::string& out, const AnsiString& value)
{
    const std::string& text = value.str();
    out += '\'';
    // The text is copied up to and including each quote, then one more quote is added; for it's:
    // "it'" is copied, a quote is added, then "s" follows, giving 'it''s'.
    for (std::size_t at = 0;;) {
        const std::size_t quote = text.find('\'', at);
        if (quote == std::string::npos) {
            out.append(text, at);
            break;
        }
        out.append(text, at, quote + 1 - at);
        out += '\'';
        at = quote + 1;
    }
    out += '\'';
}

} // namespace

AnsiString Quoted(const AnsiString& value)
{
    std::string quoted;
    quoted.reserve(value.str().size() + 2);
    AppendQuoted(quoted, value);
    return AnsiString(std::move(quoted));
}

AnsiString QuotedList(std::initializer_list<AnsiString> values)
{
    std::string list;
    for (const AnsiString& value : values) {
        if (!list.empty())
            list += ',';
        AppendQuoted(list, value);
    }
    return AnsiString(std::move(list));
}

namespace {

// Advances over digits; true when there was at least one.
bool SkipDigits(const AnsiString& s, int& i)
{
    const int start = i;
    // AnsiString is indexed from 1, and s[i] is only read while i is within the length.
    while (i <= s.Length() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    return i > start;
}

bool IsPlainNumber(const AnsiString& s)
{
    // Digits must come first and a point needs digits after it: "-12.5e+3" passes, ".5", "12." and
    // "1e" fail, and so does an empty value.
    int i = 1;
    if (i <= s.Length() && (s[i] == '-' || s[i] == '+'))
        ++i;
    if (!SkipDigits(s, i))
        return false;
    if (i <= s.Length() && s[i] == '.') {
        ++i;
        if (!SkipDigits(s, i))
            return false;
    }
    if (i <= s.Length() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i <= s.Length() && (s[i] == '-' || s[i] == '+'))
            ++i;
        if (!SkipDigits(s, i))
            return false;
    }
    // Anything left over, such as a trailing space or ";", fails here.
    return i > s.Length();
}

} // namespace

const AnsiString& Number(const AnsiString& value)
{
    if (!IsPlainNumber(value))
        throw EConvertError("'" + value + "' is not a number");
    // The same reference is returned, so the caller's value must still exist where the result is
    // used.
    return value;
}

void DropTransaction(TDatabase* database)
{
    // A failing rollback is not passed on; closing the connection ends the transaction instead.
    try {
        if (database->InTransaction())
            database->Rollback();
    } catch (...) {
        database->Close();
    }
}
