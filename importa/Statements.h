// How the import sends its statements: the text is set whole on the query, values are
// read as text, text values are pasted between single quotes and numbers without.
#pragma once

#include "platform/classlib/DBTables.h"
#include "platform/dbengine/DbiConnection.h"
#include "platform/rtl/ErrorOutput.h"

#include <initializer_list>
#include <span>
#include <string>

// SQL Clear, SQL Add(text), then ExecSQL or Open.
void RunStatement(TQuery* query, const AnsiString& text);
void OpenStatement(TQuery* query, const AnsiString& text);
// The named field of the current row as text.
AnsiString FieldText(TQuery* query, const char* name);
// The same in UTF-8, as the source holds it, whatever the code page can hold.
std::string FieldUtf8(TQuery* query, const char* name);

// The stored tables hold 8-bit text: a character of the source that the code page cannot
// hold is stored as '?'. That is said, one line on standard error for each source row whose
// text changed, in the fields read from the row or looked up for it elsewhere.
class TChangedText {
public:
    // Notes the fields of the query's current row whose text changed.
    void Check(TQuery* query, std::span<const char* const> fields);
    // The line, when any field changed: the table the row goes to, its code as the source
    // holds it (none when empty) and the fields.
    void Report(const char* table, const std::string& code) const;

private:
    std::string fields_;
};

// Every occurrence, case-sensitive, left to right.
AnsiString ReplaceAll(const AnsiString& value, const AnsiString& oldText, const AnsiString& newText);
// ReplaceAll of one character by another, or by nothing, done in place.
void ReplaceChar(AnsiString& value, char oldChar, char newChar);
void DropChar(AnsiString& value, char oldChar);
// The value between single quotes; a quote inside is doubled, so the value is stored as read.
AnsiString Quoted(const AnsiString& value);
// The quoted values separated by commas: "'a','b'".
AnsiString QuotedList(std::initializer_list<AnsiString> values);
// The value itself when it is a plain number (sign, digits, a point and an exponent
// allowed); anything else raises, so it never becomes part of a statement.
const AnsiString& Number(const AnsiString& value);

// Rolls back the transaction open on the database, if any; a connection that cannot roll
// back is closed, which drops the changes as well.
void DropTransaction(TDatabase* database);

// Runs the work as one unit on the database (opened when needed): kept when the work
// succeeds, undone when it raises, and the exception goes on. Outside a transaction the
// unit is a transaction of its own; inside one (a worker's batch) it is a savepoint, so
// undoing it leaves the batch's earlier rows in place.
template <class Work>
void InOneTransaction(TDatabase* database, Work work)
{
    database->Open();
    if (database->InTransaction()) {
        DbiConnection& connection = database->Connection();
        connection.Execute("SAVEPOINT import_unit");
        try {
            work();
        } catch (...) {
            // The engine may have dropped the batch already (an I/O error does); then there
            // is no unit to take back, and the failure that ended the work goes on.
            try {
                if (database->InTransaction()) {
                    connection.Execute("ROLLBACK TO import_unit");
                    connection.Execute("RELEASE import_unit");
                }
            } catch (...) {
                // The batch cannot take the unit back: it is dropped whole instead.
                DropTransaction(database);
            }
            throw;
        }
        connection.Execute("RELEASE import_unit");
        return;
    }
    database->StartTransaction();
    try {
        work();
    } catch (...) {
        DropTransaction(database);
        throw;
    }
    database->Commit();
}

// Runs a worker's writes in one batch on the database (opened when needed): one
// transaction of its own, committed at the end. When the work raises, what it wrote before
// the failure is committed first (rows written stay written), then the exception goes on.
// A commit the engine refuses ends the transaction with nothing kept, so no later run can
// find it open; after a failure of the work, the failure then says so as well.
template <class Work>
void InOneBatch(TDatabase* database, Work work)
{
    database->Open();
    database->StartTransaction();
    try {
        work();
    } catch (...) {
        const AnsiString failure = HandledExceptionMessage();
        // The engine drops the whole transaction on some failures (an I/O error does).
        if (!database->InTransaction())
            throw EDatabaseError(failure + "; the rows written before it are not kept");
        try {
            database->Commit();
        } catch (const Exception& refused) {
            throw EDatabaseError(failure + "; the rows written before it are not kept: " + refused.Message());
        }
        throw;
    }
    database->Commit();
}
