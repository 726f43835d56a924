/*
 * Tests of the article import, which copies articles, their stock and their price-list rows from
 * the source database into the target. Each test changes the source or the target with SQL, runs
 * the import with CheckBox4 ticked, and records the message boxes shown in `boxes`. After
 * StopProgram it queries the target with Target. Cases that loop rebuild the sample folder before
 * each run so that one case's changes do not carry into the next.
 */
#include "tests/importa/ImportaFixture.h"

namespace {

// Shown once per run when any article is already in the target, always before the completed box.
const ShownBox kArticleDuplicates{"Gli articoli gi\xE0 presenti in archivio non sono stati importati",
                                  "Procedura di importazione articoli"};

class ArticleImport : public ImportaFixture {
protected:
    // For tests that check only the target: stopping the program first means the queries see the
    // import's finished result.
    void ImportArticles()
    {
        StartAndImport({&TForm1::CheckBox4});
        StopProgram();
    }
    // The stock rows of the article with that internal code, by warehouse.
    TextRows Stock(const char* code) const
    {
        // Rows are ordered by warehouse id so they compare in a fixed order; the code is pasted
        // into the SQL unescaped.
        return Target(AnsiString("select g.idmagazzino, g.giacenza, g.GiacenzaMin, g.LivelloRiordino from giacenze g "
                                 "join articoli a on a.id = g.idarticolo where a.codiceinterno='") +
                      code + "' order by g.idmagazzino");
    }
    TextRows PriceRows(const char* code) const
    {
        return Target(AnsiString("select r.idlistino, r.Codice, r.Descrizione, r.costo, r.sconto, r.ricarico, r.prezzo "
                                 "from righelistino r join articoli a on a.id = r.idarticolo where "
                                 "a.codiceinterno='") +
                      code + "' order by r.idlistino");
    }
};

TEST_F(ArticleImport, EachArticleGetsItsUnitStockAndPriceListRows)
{
    StartAndImport({&TForm1::CheckBox4});
    // A clean run shows only the completed box and logs exactly two lines.
    EXPECT_EQ(boxes, std::vector<ShownBox>{kCompletedBox});
    EXPECT_EQ(Log(), (std::vector<AnsiString>{"Importazione articoli", "Terminato"}));
    StopProgram();
    EXPECT_EQ(Target("select codice, codiceinterno, UM from articoli order by id"),
              (TextRows{{"1", "VIT-4X40", "conf"},
                        {"2", "MART-500", "pz"},
                        {"3", "CAVO-3G15", "m"},
                        {"4", "VERN-BIANCA", "lt"},
                        {"5", "TASS-8", "conf"},
                        {"6", "CHIODI-KG", "kg"}}));
    // Commas in descriptions and notes become blanks, colons in notes too.
    EXPECT_EQ(Target("select descrizione, note from articoli where codiceinterno='VIT-4X40'"),
              (TextRows{{"Viti autofilettanti 4x40  zincate", "Confezione  100 pezzi  acciaio"}}));
    // One row per warehouse, three here. The minimum and reorder levels are the same in every
    // warehouse, and the third warehouse holds zero.
    EXPECT_EQ(Stock("VIT-4X40"), (TextRows{{"1", "120.000000", "10.000000", "20.000000"},
                                          {"2", "35.500000", "10.000000", "20.000000"},
                                          {"3", "0.000000", "10.000000", "20.000000"}}));
    // One row per price list, two here, each carrying the article's description and zero prices.
    EXPECT_EQ(PriceRows("VIT-4X40"), (TextRows{{"1", "1", "Viti autofilettanti 4x40  zincate", "0", "0.000000",
                                                "0.000000", "0"},
                                               {"2", "1", "Viti autofilettanti 4x40  zincate", "0", "0.000000",
                                                "0.000000", "0"}}));
    // 18 = 6 articles × 3 warehouses; 12 = 6 articles × 2 price lists.
    EXPECT_EQ(Target("select count(*) from giacenze"), (TextRows{{"18"}}));
    EXPECT_EQ(Target("select count(*) from righelistino"), (TextRows{{"12"}}));
}

TEST_F(ArticleImport, LongDescriptionIsCutToFiftyCharacters)
{
    ImportArticles();
    // Exactly 50 characters. The same cut text goes into the price-list rows.
    const AnsiString cut = "Tasselli in nylon diametro 8 mm per muratura piena";
    EXPECT_EQ(Target("select descrizione from articoli where codiceinterno='TASS-8'"), (TextRows{{cut}}));
    EXPECT_EQ(Target("select distinct r.Descrizione from righelistino r join articoli a on a.id = r.idarticolo "
                     "where a.codiceinterno='TASS-8'"),
              (TextRows{{cut}}));
}

TEST_F(ArticleImport, WarehousesDecideTheStockRows)
{
    struct Case {
        const char* change;
        TextRows stock;
    };
    // With no warehouses there are no stock rows. Adding a fourth warehouse gives MART-500 a
    // fourth row with zero stock and NULL levels, while the first three keep the source's values.
    // The article count stays 6 in both cases.
    const Case cases[] = {
        {"delete from magazzini", {}},
        {"insert into magazzini (nome) values('Quarto')",
         {{"1", "12.000000", "2.000000", "4.000000"},
          {"2", "4.000000", "2.000000", "4.000000"},
          {"3", "2.000000", "2.000000", "4.000000"},
          {"4", "0.000000", "NULL", "NULL"}}},
    };
    for (const Case& c : cases) {
        UseFolder(root_.Path().string());
        MakeSamples(root_.Path().string(), {}, true);
        ChangeTarget(c.change);
        ImportArticles();
        EXPECT_EQ(Stock("MART-500"), c.stock) << c.change;
        EXPECT_EQ(Target("select count(*) from articoli"), (TextRows{{"6"}})) << c.change;
        boxes.clear();
    }
}

TEST_F(ArticleImport, NoPriceListGivesNoPriceListRows)
{
    // Price lists affect only the price-list rows: all 18 stock rows are still written.
    ChangeTarget("delete from listini");
    ImportArticles();
    EXPECT_EQ(Target("select count(*) from righelistino"), (TextRows{{"0"}}));
    EXPECT_EQ(Target("select count(*) from giacenze"), (TextRows{{"18"}}));
}

TEST_F(ArticleImport, SecondRunSkipsEveryArticleAndReportsOnce)
{
    StartAndImport({&TForm1::CheckBox4});
    boxes.clear();
    // A second run in the same session finds all six articles present, so it reports the
    // duplicates once and adds no rows.
    Click(Form1->OBLButton1);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{kArticleDuplicates, kCompletedBox}));
    StopProgram();
    EXPECT_EQ(Target("select count(*) from articoli"), (TextRows{{"6"}}));
    EXPECT_EQ(Target("select count(*) from giacenze"), (TextRows{{"18"}}));
    EXPECT_EQ(Target("select count(*) from righelistino"), (TextRows{{"12"}}));
}

TEST_F(ArticleImport, ArticlePresentByInternalCodeGetsNoRows)
{
    // Presence is decided by the internal code, not by codice. The existing row keeps its
    // description and gets no stock rows, so the count of 6 is 5 imported plus the existing one.
    ChangeTarget("insert into articoli (codice, codiceinterno, descrizione) values('99', 'MART-500', 'gi\xE0 qui')");
    StartAndImport({&TForm1::CheckBox4});
    EXPECT_EQ(boxes, (std::vector<ShownBox>{kArticleDuplicates, kCompletedBox}));
    StopProgram();
    EXPECT_EQ(Target("select descrizione from articoli where codiceinterno='MART-500'"), (TextRows{{"gi\xE0 qui"}}));
    EXPECT_EQ(Stock("MART-500"), TextRows{});
    EXPECT_EQ(Target("select count(*) from articoli"), (TextRows{{"6"}}));
}

TEST_F(ArticleImport, MissingUnitAndStockRowDoNotTakeThePreviousArticlesValues)
{
    // An unknown unit id and missing stock rows for MART-500 must give an empty unit and zeros,
    // not values left over from VIT-4X40 before it.
    ChangeSource("update tblArticoli set IDUnitaDiMisura=99 where sCodInterno='MART-500'");
    ChangeSource("delete from tblMagazzino where idarticolo=2");
    ImportArticles();
    EXPECT_EQ(Target("select UM from articoli where codiceinterno='MART-500'"), (TextRows{{""}}));
    EXPECT_EQ(Stock("MART-500"), (TextRows{{"1", "0.000000", "0.000000", "0.000000"},
                                          {"2", "0.000000", "0.000000", "0.000000"},
                                          {"3", "0.000000", "0.000000", "0.000000"}}));
}

TEST_F(ArticleImport, DecimalCommaInAStockQuantityBecomesAPoint)
{
    // '12,5' is stored as 12.5 and '1,25' as 1.25; the reorder level keeps the source's value of
    // 4.
    ChangeSource("update tblMagazzino set iQtaDisp1='12,5', iScortaMinima='1,25' where idarticolo=2");
    ImportArticles();
    EXPECT_EQ(Stock("MART-500").at(0), (std::vector<AnsiString>{"1", "12.500000", "1.250000", "4.000000"}));
}

TEST_F(ArticleImport, ValueThatIsNoNumberEndsTheRunBeforeReachingTheEngine)
{
    struct Case {
        const char* change;
        const char* what;
    };
    // Every case breaks CAVO-3G15, the third article. Each must show only the failed box and log
    // nothing.
    const Case cases[] = {
        {"update tblArticoli set IDUnitaDiMisura='1 or 1=1' where sCodInterno='CAVO-3G15'", "unit id"},
        // An empty (NULL) unit id ends the run as the invalid look-up it makes; it is not an unknown unit.
        {"update tblArticoli set IDUnitaDiMisura=NULL where sCodInterno='CAVO-3G15'", "empty unit id"},
        {"update tblMagazzino set iQtaDisp1='0; delete from articoli' where idarticolo=3", "stock quantity"},
        {"update tblMagazzino set iScortaAllarme='' where idarticolo=3", "empty alarm level"},
    };
    for (const Case& c : cases) {
        UseFolder(root_.Path().string());
        MakeSamples(root_.Path().string(), {}, true);
        ChangeSource(c.change);
        StartAndImport({&TForm1::CheckBox4});
        EXPECT_EQ(boxes, std::vector<ShownBox>{kFailedBox}) << c.what;
        EXPECT_TRUE(Log().empty()) << c.what;
        StopProgram();
        boxes.clear();
        // The articles before stay whole; the failing one and those after are not written.
        EXPECT_EQ(Target("select codiceinterno from articoli order by id"), (TextRows{{"VIT-4X40"}, {"MART-500"}}))
            << c.what;
        // 6 = 2 articles × 3 warehouses and 4 = 2 articles × 2 price lists: only the first two
        // articles are written.
        EXPECT_EQ(Target("select count(*) from giacenze"), (TextRows{{"6"}})) << c.what;
        EXPECT_EQ(Target("select count(*) from righelistino"), (TextRows{{"4"}})) << c.what;
    }
}

// A value longer than its column ends the run; the reason names the row being written by
// its table and its code, so the user can find it in the source.
TEST_F(ArticleImport, ValueTooLongForItsColumnNamesTheRow)
{
    // A 340-character note is longer than the 255 the column takes. The internal code is changed
    // too, so the reason must name ART-LONG.
    ChangeSource("update tblArticoli set sCodInterno='ART-LONG', sNote='" + AnsiString(std::string(340, 'n')) +
                 "' where sCodInterno='CAVO-3G15'");
    // stderr is captured so that the exact reason line can be compared.
    testing::internal::CaptureStderr();
    StartAndImport({&TForm1::CheckBox4});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, std::vector<ShownBox>{kFailedBox});
    EXPECT_EQ(errors, "Importa: the import stopped: articoli, row ART-LONG: CHECK constraint failed: value too long "
                      "for column note (255)\n");
    StopProgram();
    EXPECT_EQ(Target("select codiceinterno from articoli order by id"), (TextRows{{"VIT-4X40"}, {"MART-500"}}));
}

TEST_F(ArticleImport, FailingArticleIsRolledBackSoARetryImportsIt)
{
    ChangeSource("update tblMagazzino set iQtaDisp2='molti' where idarticolo=3");
    StartAndImport({&TForm1::CheckBox4});
    ASSERT_EQ(boxes, std::vector<ShownBox>{kFailedBox});
    // The failing article leaves no stock rows behind.
    EXPECT_EQ(Stock("CAVO-3G15"), TextRows{});
    ChangeSource("update tblMagazzino set iQtaDisp2=0 where idarticolo=3");
    boxes.clear();
    // The retry reports the first two as duplicates and then imports CAVO-3G15 and the rest,
    // bringing the totals to 6 articles, 3 stock rows for it and 12 price-list rows.
    Click(Form1->OBLButton1);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{kArticleDuplicates, kCompletedBox}));
    StopProgram();
    EXPECT_EQ(Target("select count(*) from articoli"), (TextRows{{"6"}}));
    EXPECT_EQ(Stock("CAVO-3G15").size(), 3u);
    EXPECT_EQ(Target("select count(*) from righelistino"), (TextRows{{"12"}}));
}

} // namespace

namespace {

// What another program reading the target sees while the error box is up.
TEST_F(ArticleImport, RowsBeforeAFailureAreCommittedBeforeTheErrorBox)
{
    ChangeSource("update tblMagazzino set iQtaDisp2='molti' where idarticolo=3");
    // The steps are taken one by one so that the responder can be installed before the button is
    // pressed; it queries the target while the box is up.
    TForm1* form = Start();
    Connect();
    Click(form->CheckBox4);
    TextRows seen;
    UserSetMessageBoxResponder([&](const MessageBoxRequest& box) {
        boxes.push_back({box.text, box.caption});
        seen = Target("select codiceinterno from articoli order by id");
        return IDOK;
    });
    Click(form->OBLButton1);
    ASSERT_EQ(boxes, std::vector<ShownBox>{kFailedBox});
    // While the box is up, the two articles before the failing one can already be read.
    EXPECT_EQ(seen, (TextRows{{"VIT-4X40"}, {"MART-500"}}));
    StopProgram();
}

// The worker's rows are committed when it ends, before its duplicate box.
TEST_F(ArticleImport, FinishedWorkersRowsAreCommittedBeforeTheirBoxes)
{
    // The pre-existing VIT-4X40 makes the duplicate box appear; 6 = it plus the five imported.
    ChangeTarget("insert into articoli (codice,codiceinterno,descrizione,note,UM) values('9','VIT-4X40','','','')");
    TForm1* form = Start();
    Connect();
    Click(form->CheckBox4);
    std::vector<TextRows> seen;
    UserSetMessageBoxResponder([&](const MessageBoxRequest& box) {
        boxes.push_back({box.text, box.caption});
        seen.push_back(Target("select count(*) from articoli"));
        return IDOK;
    });
    Click(form->OBLButton1);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{kArticleDuplicates, kCompletedBox}));
    // Both boxes already see all six articles.
    EXPECT_EQ(seen, (std::vector<TextRows>{{{"6"}}, {{"6"}}}));
    StopProgram();
}

} // namespace

namespace {

// The unit is looked up for each article and stored with it: text the code page cannot
// hold is stored as "?" and said, as for the article's own fields; "µ", which the code
// page holds, is stored as it is and nothing is said.
TEST_F(ArticleImport, LookedUpUnitIsConvertedAndSaidLikeTheArticlesOwnFields)
{
    // The source is changed as UTF-8. CAVO-3G15's unit gets µ, which the code page holds.
    // VERN-BIANCA's unit and description get characters it cannot hold.
    ChangeSourceUtf8("update tblUnitaDiMisura set sAbbreviazione='\xC2\xB5m' where IDUnitaDiMisura=(select "
                     "IDUnitaDiMisura from tblArticoli where sCodInterno='CAVO-3G15');"
                     "update tblUnitaDiMisura set sAbbreviazione='\xC5\x81t' where IDUnitaDiMisura=(select "
                     "IDUnitaDiMisura from tblArticoli where sCodInterno='VERN-BIANCA');"
                     "update tblArticoli set sDescrizione='Vernice \xC5\x9Bwie\xC5\xBC" "a' "
                     "where sCodInterno='VERN-BIANCA'");
    testing::internal::CaptureStderr();
    StartAndImport({&TForm1::CheckBox4});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, std::vector<ShownBox>{kCompletedBox});
    // One line for the row names both fields that lost characters.
    EXPECT_EQ(errors, "Importa: articoli, row VERN-BIANCA: sDescrizione, sAbbreviazione: characters the code page "
                      "cannot hold are stored as \"?\"\n");
    StopProgram();
    EXPECT_EQ(Target("select codiceinterno, UM from articoli where codiceinterno in ('CAVO-3G15','VERN-BIANCA') "
                     "order by id"),
              (TextRows{{"CAVO-3G15", "\xB5m"}, {"VERN-BIANCA", "?t"}}));
}

// Whatever fails while an article is handled names it, by its table and code, as a value
// too long does: an empty unit id, say, is no number for the unit's look-up.
TEST_F(ArticleImport, EveryFailureDuringAnArticleNamesIt)
{
    // A NULL or empty unit id gives the same '' message. A bad stock quantity is quoted and still
    // named by the article's row, CAVO-3G15.
    const struct {
        const char* change;
        const char* reason;
    } cases[] = {
        {"update tblArticoli set IDUnitaDiMisura=NULL where sCodInterno='CAVO-3G15'",
         "Importa: the import stopped: articoli, row CAVO-3G15: '' is not a number\n"},
        {"update tblArticoli set IDUnitaDiMisura='' where sCodInterno='CAVO-3G15'",
         "Importa: the import stopped: articoli, row CAVO-3G15: '' is not a number\n"},
        {"update tblMagazzino set iQtaDisp1='tanti' where idarticolo=3",
         "Importa: the import stopped: articoli, row CAVO-3G15: 'tanti' is not a number\n"},
    };
    for (const auto& c : cases) {
        UseFolder(root_.Path().string());
        MakeSamples(root_.Path().string(), {}, true);
        ChangeSource(c.change);
        testing::internal::CaptureStderr();
        StartAndImport({&TForm1::CheckBox4});
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(boxes, std::vector<ShownBox>{kFailedBox}) << c.change;
        EXPECT_EQ(errors, c.reason);
        StopProgram();
        boxes.clear();
    }
}

} // namespace
