#include "HistoryFixture.h"

#include "TestEnvironment.h"
#include "TestText.h"
#include "common/RegionalSettings.h"
#include "history/HistoryStore.h"
#include "history/PrincipalStore.h"
#include "principals/PrincipalTsv.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvex;
using namespace tarvex::history;
using namespace tarvex::principals;
using Driver = HistoryConnection::Driver;

namespace {

using tarvex::testtext::s;

const char* const Agreements = "Principal\tValid\tScope\tKind\tValue\tRemark\n"
                               "Nordic Bulk\t\t\tprefunding\t80\t\n"
                               "Nordic Bulk\t\t\tcurrency\tusd\t\n"
                               "Nordic Bulk\t\t\tterms\tNet 30 days\t\n"
                               "Nordic Bulk\t\tA10\tpercent\t-20\tagency fee\n"
                               "Nordic Bulk\t01.01.2026 - 31.12.2026\tPilotage\tpercent\t-10\t\n"
                               "Nordic Bulk\t\tTM20\tamount\t450\tlaunch\n"
                               "Aegean Lines\t\t*\tformula\t0.01*gt\tflat\n";

// A store result as an assertion, its error told when it failed.
::testing::AssertionResult succeeded(const Result<void>& result)
{
    if (result.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.message().toStdString();
}

std::vector<ImportedPrincipal> readTsv(const char* text)
{
    std::vector<ImportedPrincipal> read;
    QString error;
    EXPECT_TRUE(PrincipalTsv::read(s(text), &read, &error)) << error.toStdString();
    return read;
}

// The principal tests on an SQLite file and, when a server is given (with-postgres.sh), on PostgreSQL.
class PrincipalStoreTest : public ::testing::TestWithParam<Driver>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Driver::Sqlite) {
            connection = HistoryConnection::sqlite(folder.filePath(s("history.sqlite")));
            return;
        }
        const auto postgres = history::test::testPostgres();
        if (!postgres)
            GTEST_SKIP()
                << "no PostgreSQL server given (TARVEX_TEST_PG); run tests/core/history/with-postgres.sh";
        connection = *postgres;
        dropTables();
    }

    void dropTables()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(s("QPSQL"), s("raw"));
            db.setHostName(connection.host);
            db.setPort(connection.port);
            db.setDatabaseName(connection.database);
            db.setUserName(connection.user);
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery query(db);
            query.exec(s("SET client_min_messages = warning"));
            ASSERT_TRUE(query.exec(
                s("DROP TABLE IF EXISTS call_digest, principal_rule, principal, final_line, issued_proforma, "
                  "tariffs_copy, schema_version CASCADE")))
                << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(s("raw"));
    }

    void openStore(HistoryStore& store)
    {
        const Result<void> opened = store.open(connection);
        ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    }

    std::vector<Principal> listAll(HistoryStore& store)
    {
        std::vector<Principal> all;
        const Result<void> listed = PrincipalStore(store).list(&all);
        EXPECT_TRUE(listed.ok()) << listed.message().toStdString();
        return all;
    }

    ScopedRegionalSettings regional{tarvex::test::dayMonthYear()};
    QTemporaryDir folder;
    HistoryConnection connection;
};

TEST_P(PrincipalStoreTest, ImportsListsAndExports)
{
    HistoryStore store;
    openStore(store);
    PrincipalStore principals(store);
    ASSERT_TRUE(succeeded(principals.import(readTsv(Agreements), false)));
    const std::vector<Principal> all = listAll(store);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, s("Aegean Lines")); // by name
    EXPECT_EQ(all[0].prefunding, s("100"));    // not given: the default
    const Principal& nordic = all[1];
    EXPECT_EQ(nordic.prefunding, s("80"));
    EXPECT_EQ(nordic.secondCurrency, s("USD"));
    EXPECT_EQ(nordic.terms, s("Net 30 days"));
    ASSERT_EQ(nordic.rules.size(), 3);
    EXPECT_EQ(nordic.rules[1],
              (AgreedRule{s("01.01.2026 - 31.12.2026"), s("Pilotage"), RuleKind::Percent, s("-10"), {}}));
    EXPECT_EQ(nordic.rules[2].kind, RuleKind::Amount);

    // Found whatever the letter case; exported and read back, the same principals.
    std::optional<Principal> found;
    ASSERT_TRUE(succeeded(principals.find(s("NORDIC bulk"), &found)));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, nordic);
    std::vector<ImportedPrincipal> again;
    QString error;
    ASSERT_TRUE(PrincipalTsv::read(PrincipalTsv::write(all), &again, &error)) << error.toStdString();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].principal, nordic);

    // Imported again without --replace: rules of the same scope and validity are replaced, others added,
    // fields the file does not give are kept.
    ASSERT_TRUE(succeeded(principals.import(readTsv("Principal\tValid\tScope\tKind\tValue\tRemark\n"
                                                    "nordic bulk\t\tA10\tpercent\t-25\tnew fee\n"
                                                    "nordic bulk\t\tQuay\tpercent\t-5\t\n"),
                                            false)));
    Principal merged;
    ASSERT_TRUE(succeeded(principals.load(s("Nordic Bulk"), &merged)));
    EXPECT_EQ(merged.prefunding, s("80"));
    ASSERT_EQ(merged.rules.size(), 4);
    EXPECT_EQ(merged.rules[0].value, s("-25"));
    EXPECT_EQ(merged.rules[3].scope, s("Quay"));

    // --replace: the file's principals only.
    ASSERT_TRUE(succeeded(principals.import(readTsv("Principal\tValid\tScope\tKind\tValue\tRemark\n"
                                                    "Baltic Chartering\t\t*\tpercent\t-3\t\n"),
                                            true)));
    const std::vector<Principal> replaced = listAll(store);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].name, s("Baltic Chartering"));
}

TEST_P(PrincipalStoreTest, SavesRenamesAndDeletes)
{
    HistoryStore store;
    openStore(store);
    PrincipalStore principals(store);
    Principal p;
    p.name = s("Ärö Shipping");
    p.rules = {AgreedRule{{}, s("PA10"), RuleKind::Percent, s("-10"), {}}};
    ASSERT_TRUE(succeeded(principals.save(p)));
    Principal other;
    other.name = s("ärö shipping");
    const Result<void> taken = principals.save(other);
    EXPECT_FALSE(taken.ok());
    EXPECT_EQ(taken.message(), s("A principal named \"ärö shipping\" exists already"));

    ASSERT_TRUE(succeeded(principals.rename(s("ÄRÖ SHIPPING"), s("Aro Shipping"))));
    Principal renamed;
    ASSERT_TRUE(succeeded(principals.load(s("aro shipping"), &renamed)));
    EXPECT_EQ(renamed.name, s("Aro Shipping"));
    EXPECT_EQ(renamed.rules, p.rules);

    ASSERT_TRUE(succeeded(principals.remove(s("Aro Shipping"))));
    EXPECT_TRUE(listAll(store).empty());
    const Result<void> gone = principals.remove(s("Aro Shipping"));
    EXPECT_EQ(gone.message(), s("No principal named \"Aro Shipping\""));
}

// A file with one bad line is refused with its line number and reason, before the store is touched.
TEST_P(PrincipalStoreTest, BadImportLeavesTheStoreAsItWas)
{
    HistoryStore store;
    openStore(store);
    PrincipalStore principals(store);
    ASSERT_TRUE(succeeded(principals.import(readTsv(Agreements), false)));
    const std::vector<Principal> before = listAll(store);

    struct Case
    {
        const char* text;
        const char* error;
    } const cases[] = {
        {"Principal\tValid\tScope\tKind\tValue\tRemark\n"
         "New One\t\tPA10\tpercent\t-10\t\n"
         "New One\t\tPA11\tpercnt\t-10\t\n",
         "line 3: the kind \"percnt\" is none of percent, amount, formula"},
        {"Principal\tValid\tScope\tKind\tValue\tRemark\n"
         "\n"
         "New One\t\tPA10\tformula\t0.1*gt+(\t\n",
         "line 3: the formula \"0.1*gt+(\" is wrong: "},
        {"Principal\tValid\tScope\tKind\tValue\tRemark\n"
         "New One\t\tPA10\tpercent\t-10\t\n"
         "New One\t\tpa10\tpercent\t-12\t\n",
         "line 3: a rule of the same scope and validity is given already"},
        {"Principal\tValid\tScope\tKind\tValue\tRemark\n"
         "\t\tPA10\tpercent\t-10\t\n",
         "line 2: the principal's name is empty"},
        {"Principal\tValid\tScope\tKind\tValue\tRemark\n"
         "New One\t\t\tprefunding\t120\t\n",
         "line 2: the pre-funding \"120\" is not a percentage from 0 to 100"},
        {"Name\tScope\n", "line 1: the header is not"},
    };
    for (const Case& c : cases) {
        std::vector<ImportedPrincipal> read;
        QString error;
        EXPECT_FALSE(PrincipalTsv::read(s(c.text), &read, &error));
        EXPECT_TRUE(error.startsWith(s(c.error))) << error.toStdString();
        EXPECT_TRUE(read.empty());
    }

    EXPECT_EQ(listAll(store), before);
}

// Two imports at once, each adding rules to the same principal and a principal of its own: both are kept
// whole, whichever commits first.
TEST_P(PrincipalStoreTest, TwoImportsAtOnceLoseNothing)
{
    {
        HistoryStore store;
        openStore(store);
        ASSERT_TRUE(succeeded(PrincipalStore(store).import(readTsv(Agreements), false)));
    }
    const auto importer = [this](const char* text, std::atomic<int>* failures) {
        HistoryStore store;
        if (!store.open(connection).ok()) {
            ++*failures;
            return;
        }
        // Each lingers inside its transaction, so the two overlap.
        store.setTransactionHook([] { QThread::msleep(150); });
        std::vector<ImportedPrincipal> read;
        QString error;
        if (!PrincipalTsv::read(QString::fromUtf8(text), &read, &error) ||
            !PrincipalStore(store).import(read, false).ok())
            ++*failures;
    };
    for (int round = 0; round < 3; ++round) {
        std::atomic<int> failures{0};
        std::thread first(importer,
                          "Principal\tValid\tScope\tKind\tValue\tRemark\n"
                          "Nordic Bulk\t\tPA1\tpercent\t-1\t\n"
                          "First Co\t\t*\tpercent\t-1\t\n",
                          &failures);
        std::thread second(importer,
                           "Principal\tValid\tScope\tKind\tValue\tRemark\n"
                           "Nordic Bulk\t\tPA2\tpercent\t-2\t\n"
                           "Second Co\t\t*\tpercent\t-2\t\n",
                           &failures);
        first.join();
        second.join();
        EXPECT_EQ(failures.load(), 0);
    }
    HistoryStore store;
    openStore(store);
    Principal nordic;
    ASSERT_TRUE(succeeded(PrincipalStore(store).load(s("Nordic Bulk"), &nordic)));
    QStringList scopes;
    for (const AgreedRule& rule : nordic.rules)
        scopes << rule.scope;
    EXPECT_EQ(scopes.size(), 5);
    EXPECT_TRUE(scopes.contains(s("PA1")) && scopes.contains(s("PA2"))) << scopes.join(s(",")).toStdString();
    EXPECT_EQ(listAll(store).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrincipalStoreTest, ::testing::Values(Driver::Sqlite, Driver::Postgres),
                         [](const ::testing::TestParamInfo<Driver>& param) {
                             return param.param == Driver::Sqlite ? std::string("Sqlite")
                                                                  : std::string("Postgres");
                         });

} // namespace
