// The registry import: one category of the older edition's tblAnagrafiche into its own
// table, skipping empty codes and codes already present.
#include "importa/Statements.h"
#include "importa/Unit1.h"

#include "platform/rtl/Exceptions.h"

// What one registry kind imports, from where to where, and what it reports.
struct TRegistryKind {
    // A complete SELECT that is run as it stands on the source; its rows are walked in the order
    // it gives, until Eof.
    const char* sourceRows;  // the category's rows, in the older edition's order
    const char* table;
    const char* logLine;
    const char* duplicateText;
    const char* duplicateCaption;
    // True picks the fifteen wide columns, which fill DenominazioneSecondaria and web; false picks
    // the thirteen narrow ones.
    bool withSecondaryNameAndWeb; // customers and suppliers
};

namespace {

// Indexed by kind minus 1, and the kind number is not the category number: ImportRegistry(1) reads
// IDCategoria 1 into clienti, but kind 3 reads IDCategoria 0 into collaboratori and kind 6 reads
// IDCategoria 3 into consulenti.
const TRegistryKind kRegistryKinds[] = {
    {"select * from tblAnagrafiche where IDCategoria=1 order by IDAnagrafica", "clienti", "Importazione clienti",
     "I clienti gi\xE0 presenti in archivio non sono stati importati", "Procedura di importazione clienti", true},
    {"select * from tblAnagrafiche where IDCategoria=2 order by IDAnagrafica", "fornitori", "Importazione fornitori",
     "I fornitori gi\xE0 presenti in archivio non sono stati importati", "Procedura di importazione fornitori", true},
    {"select * from tblAnagrafiche where IDCategoria=0 order by IDAnagrafica", "collaboratori",
     "Importazione Collaboratori", "I collaboratori gi\xE0 presenti in archivio non sono stati importati",
     "Procedura di importazione Collaboratori", false},
    {"select * from tblAnagrafiche where IDCategoria=5 order by IDAnagrafica", "vettori", "Importazione Vettori",
     "I Vettori gi\xE0 presenti in archivio non sono stati importati", "Procedura di importazione Vettori", false},
    {"select * from tblAnagrafiche where IDCategoria=4 order by IDAnagrafica", "rappresentanti",
     "Importazione Rappresentanti", "I Rappresentanti gi\xE0 presenti in archivio non sono stati importati",
     "Procedura di importazione Rappresentanti", false},
    {"select * from tblAnagrafiche where IDCategoria=3 order by IDAnagrafica", "consulenti", "Importazione Consulenti",
     "I Consulenti gi\xE0 presenti in archivio non sono stati importati", "Procedura di importazione Consulenti",
     false},
};

// Matched by position with the wide value list in RegistryInsert, so changing the order of one
// without the other moves every later value into the wrong column.
const char* const kWideColumns = "codice,DenominazioneSecondaria,nome,indirizzo,cap,citt\xE0,prov,nazione,telefono,fax,"
                                 "cellulare,codicefiscale,partitaiva,email,web";
const char* const kNarrowColumns =
    "codice,nome,indirizzo,cap,citt\xE0,prov,nazione,telefono,fax,cellulare,codicefiscale,partitaiva,email";

// The row's text as FieldText returns it. Only MakeRegistryRowSafe changes it before it is
// written.
struct TRegistryRow {
    AnsiString CodInterno, CognomeRS, Nome, Indirizzo, Cap, Citta, Provincia, Telefono, TeleFax, Cellulare, EMail,
        CodiceFiscale, PartitaIva, SitoWeb;
};

// The source fields a registry row is made of.
const char* const kRegistryFields[] = {"sCodInterno", "sCognomeRS", "sNome", "sIndirizzo", "sCap", "sCitta",
                                       "sProvincia", "sTelefono", "sTeleFax", "sCellulare", "sEMail",
                                       "sCodiceFiscale", "sPartitaIva", "sSitoWeb"};

TRegistryRow ReadRegistryRow(TQuery* source)
{
    TRegistryRow r;
    r.CodInterno = FieldText(source, "sCodInterno");
    r.CognomeRS = FieldText(source, "sCognomeRS");
    r.Nome = FieldText(source, "sNome");
    r.Indirizzo = FieldText(source, "sIndirizzo");
    r.Cap = FieldText(source, "sCap");
    r.Citta = FieldText(source, "sCitta");
    r.Provincia = FieldText(source, "sProvincia");
    r.Telefono = FieldText(source, "sTelefono");
    r.TeleFax = FieldText(source, "sTeleFax");
    r.Cellulare = FieldText(source, "sCellulare");
    r.EMail = FieldText(source, "sEMail");
    r.CodiceFiscale = FieldText(source, "sCodiceFiscale");
    r.PartitaIva = FieldText(source, "sPartitaIva");
    r.SitoWeb = FieldText(source, "sSitoWeb");
    return r;
}

// Apostrophes become grave accents and commas blanks (or nothing, in addresses on the net),
// as the current edition's stored codes expect.
void MakeRegistryRowSafe(TRegistryRow& r)
{
    // The code is made safe as well, so the duplicate look-up compares it with codes that were
    // stored in the same form.
    for (AnsiString* text : {&r.CodInterno, &r.CognomeRS, &r.Nome, &r.Citta, &r.Indirizzo}) {
        ReplaceChar(*text, '\'', '`');
        ReplaceChar(*text, ',', ' ');
    }
    for (AnsiString* text : {&r.EMail, &r.SitoWeb}) {
        ReplaceChar(*text, '\'', '`');
        DropChar(*text, ',');
    }
}

AnsiString RegistryInsert(const TRegistryKind& kind, const TRegistryRow& r)
{
    // The empty text goes into nazione in both lists. The wide list puts CognomeRS in
    // DenominazioneSecondaria and SitoWeb in web; the narrow list leaves both out.
    const AnsiString values =
        kind.withSecondaryNameAndWeb
            ? QuotedList({r.CodInterno, r.CognomeRS, r.Nome, r.Indirizzo, r.Cap, r.Citta, r.Provincia, "", r.Telefono,
                          r.TeleFax, r.Cellulare, r.CodiceFiscale, r.PartitaIva, r.EMail, r.SitoWeb})
            : QuotedList({r.CodInterno, r.Nome, r.Indirizzo, r.Cap, r.Citta, r.Provincia, "", r.Telefono, r.TeleFax,
                          r.Cellulare, r.CodiceFiscale, r.PartitaIva, r.EMail});
    return AnsiString("insert into ") + kind.table + " (" +
           (kind.withSecondaryNameAndWeb ? kWideColumns : kNarrowColumns) + ") values(" + values + ")";
}

} // namespace

void TForm1::ImportRegistry(int kind)
{
    // The check runs before anything is opened, so a kind out of range reaches the start handler
    // with no batch begun.
    if (kind < 1 || kind > 6)
        throw EInvalidOperation("Registry kind out of range");
    const TRegistryKind& k = kRegistryKinds[kind - 1];
    bool duplicate = false;
    // The category's rows go into one batch, committed at its end; a failure commits
    // the rows before it, then goes on to the start handler.
    InOneBatch(Database1, [&] { ImportRegistryRows(k, duplicate); });
    // Reached only when the batch ends without an exception, so the log line and the duplicate box
    // follow a walk through the whole category.
    WorkerDone(k.logLine);
    if (duplicate)
        Application->MessageBox(k.duplicateText, k.duplicateCaption, 0);
}

void TForm1::ImportRegistryRows(const TRegistryKind& k, bool& duplicate)
{
    OpenStatement(Query2, k.sourceRows);
    if (!Query2->IsEmpty()) {
        Query2->First();
        while (!Query2->Eof()) {
            // The code given here is the source's own, read before any safe-making. WriteRow
            // resets rowInWork_ only after the work returns, so a row that throws stays named for
            // the error report.
            WriteRow(k.table, FieldUtf8(Query2, "sCodInterno"), [&] { ImportRegistryRow(k, duplicate); });
            Query2->Next();
        }
    }
    Query2->Close();
}

void TForm1::ImportRegistryRow(const TRegistryKind& k, bool& duplicate)
{
    TChangedText changed;
    changed.Check(Query2, kRegistryFields);
    // Reads rowInWork_, which WriteRow has set for this row. Called outside WriteRow, it would
    // dereference an empty optional.
    changed.Report(k.table, rowInWork_->code);
    TRegistryRow row = ReadRegistryRow(Query2);
    MakeRegistryRowSafe(row);
    // A row whose code is empty is skipped silently: it is neither written nor counted as a
    // duplicate.
    if (row.CodInterno.IsEmpty())
        return;
    // A code already in the target table sets the duplicate flag and skips only this row. The rows
    // after it are still imported.
    OpenStatement(Query1, AnsiString("select codice from ") + k.table + " where codice=" + Quoted(row.CodInterno));
    if (!Query1->IsEmpty()) {
        duplicate = true;
        return;
    }
    Query1->Close();
    RunStatement(Query1, RegistryInsert(k, row));
}
