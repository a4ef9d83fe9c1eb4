#include "suite/store/ConnectionString.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "suite/SuiteSession.h"
#include "suite/store/StoreErrors.h"
#include "suite/store/StoreLocation.h"

namespace quarn::suite {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The entries, sorted: libpq gives them in the order of its keyword table.
Pairs PairsOf(const ConnectionString& parsed) {
    Pairs pairs;
    for (const auto& entry : parsed.Entries()) {
        pairs.emplace_back(entry.keyword, entry.value);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The failure a call raised; a call that raises nothing fails the test.
template <class Call>
StoreFailure Refusal(Call&& call) {
    try {
        call();
    } catch (const StoreFailure& failure) {
        return failure;
    }
    ADD_FAILURE() << "nothing was raised";
    return StoreFailure(StoreError::QueryFailed, "", "", "");
}

// Everything a refusal carries that a person or a log could see.
std::string Shown(const StoreFailure& failure) {
    return failure.Source() + "\n" + failure.Description() + "\n" + failure.Template() + "\n" +
           failure.Detail() + "\n" + failure.what();
}

TEST(ConnectionString, ValuesThatNeedQuotesSurviveARebuildAndThePasswordStaysOut) {
    Pairs given{{"host", "/tmp/my sockets"},
                {"port", "5432"},
                {"dbname", "it's \\ \"suite\""},
                {"user", "管理员"},
                {"password", "p w;d'\\"},
                {"application_name", ""},
                {"options", "-c search_path=a\tb"},
                {"passfile", "C:\\pgpass"},
                {"sslcert", "it's"}};
    std::string conninfo;
    for (const auto& [keyword, value] : given) {
        conninfo += ConnectionString::Pair(keyword, value) + " ";
    }
    const ConnectionString parsed(conninfo);
    std::sort(given.begin(), given.end());
    EXPECT_EQ(PairsOf(parsed), given) << conninfo;
    EXPECT_EQ(parsed.Password(), "p w;d'\\");

    const std::string rebuilt = parsed.WithoutSecrets();
    EXPECT_THAT(rebuilt, Not(HasSubstr("password")));
    EXPECT_THAT(rebuilt, Not(HasSubstr("p w;d")));
    Pairs expected = given;
    std::erase_if(expected, [](const auto& pair) { return pair.first == "password"; });
    EXPECT_EQ(PairsOf(ConnectionString(rebuilt)), expected) << rebuilt;
    EXPECT_EQ(ConnectionString(rebuilt).Password(), "");
}

TEST(ConnectionString, EverySecretLibpqHidesIsKeptApartFromTheRestAndTheDescription) {
    const ConnectionString parsed(
        "host=db1 port=5432 dbname=suite user=me password=s3cret sslpassword='key pass'");
    EXPECT_EQ(parsed.WithoutSecrets(), "user=me dbname=suite host=db1 port=5432");
    EXPECT_EQ(parsed.OtherSecrets(), "sslpassword='key pass'");
    const DatabaseName name = parsed.Name();
    EXPECT_EQ(name.database + " " + name.host + " " + name.port + " " + name.user,
              "suite db1 5432 me");
    EXPECT_EQ(ConnectionString("hostaddr=10.0.0.1").Name().host, "10.0.0.1");
}

TEST(ConnectionString, LongOrMalformedStringsAreRefusedWithoutRepeatingThem) {
    const std::string secret = "TopSecret42";
    const std::vector<std::string> refused{
        "host=db1 password=" + secret + " " + std::string(40000, 'x'),
        "password=" + secret + std::string(40000, ' '),
        std::string(ConnectionString::kMaxLength + 1, 'a'),
        "host=db1 password='" + secret,  // the quote never ends
        "password=" + secret + " nosuchkey=1",
        "password " + secret,
        "postgresql://me:" + secret + "%zz@db1/suite",
        std::string("host=db1\0password=", 18) + secret,
    };
    for (const std::string& conninfo : refused) {
        SCOPED_TRACE(conninfo.substr(0, 60));
        const StoreFailure failure = Refusal([&] { ConnectionString parsed(conninfo); });
        EXPECT_EQ(failure.Number(), ErrorNumber(StoreError::InvalidLocation));
        EXPECT_THAT(Shown(failure), Not(HasSubstr(secret)));
        EXPECT_THAT(Shown(failure), Not(HasSubstr("xxxxxxxx")));
        EXPECT_THAT(Shown(failure), Not(HasSubstr("nosuchkey")));
    }
    // The longest string accepted is parsed whole.
    const std::string longest =
        "application_name=" + std::string(ConnectionString::kMaxLength - 17, 'n');
    EXPECT_EQ(ConnectionString(longest).Value("application_name")->size(),
              ConnectionString::kMaxLength - 17);
}

// The demo database without a name, the golden cases of the command-line tool use.
TEST(StoreLocation, DatabaseSpecsNameAFileOrAServerWithThePasswordApart) {
    for (const char* spec : {"my \"prod\".sqlite", "sqlite:my \"prod\".sqlite"}) {
        const StoreLocation file = StoreLocation::FromDatabaseSpec(spec);
        EXPECT_EQ(file.kind, StoreLocation::Kind::SQLite);
        EXPECT_EQ(file.target, "my \"prod\".sqlite");
        EXPECT_FALSE(file.demo);
        EXPECT_EQ(file.ContextValue(), "sqlite:my \"prod\".sqlite");
        EXPECT_EQ(file.Name().file, "my \"prod\".sqlite");
    }

    for (const char* spec : {"postgresql:host=db1 dbname=suite user=me password='p w;d'",
                             "postgresql://me:p%20w%3Bd@db1/suite"}) {
        SCOPED_TRACE(spec);
        const StoreLocation server = StoreLocation::FromDatabaseSpec(spec);
        EXPECT_EQ(server.kind, StoreLocation::Kind::PostgreSQL);
        EXPECT_EQ(server.password, "p w;d");
        EXPECT_EQ(server.ContextValue(), "postgresql:user=me dbname=suite host=db1");
        EXPECT_EQ(SuiteSession(server, "EN").Describe(server),
                  "PostgreSQL database suite on db1 as me");
        EXPECT_EQ(ConnectionString(server.PostgresConninfo()).Password(), "p w;d");

        // What the context carries comes back as the same server, without the password.
        const StoreLocation published =
            StoreLocation::FromContext("Database=" + server.ContextValue() + ";BusyTimeout=3;");
        EXPECT_EQ(published.target, server.target);
        EXPECT_EQ(published.password, "");
        EXPECT_EQ(published.busyTimeoutSeconds, 3);
        EXPECT_NE(published.Key(), server.Key());  // two passwords never share a connection
    }
}

TEST(StoreLocation, NamesThatCannotHoldOrCarryASuiteDatabaseAreRefused) {
    const std::vector<std::string> refused{
        "sqlite::memory:",
        "sqlite:",
        "file:suite.sqlite?mode=memory",
        "sqlite:file:suite.sqlite",
        "two;parts.sqlite",
        std::string("nul\0.sqlite", 11),
        "postgresql:host=db1 dbname='a;b'",
        "postgresql:host=db1 password='TopSecret42",
        "postgresql:" + std::string(40000, 'x') + " password=TopSecret42",
    };
    for (const std::string& spec : refused) {
        SCOPED_TRACE(spec.substr(0, 60));
        const StoreFailure failure = Refusal([&] { StoreLocation::FromDatabaseSpec(spec); });
        EXPECT_EQ(failure.Number(), ErrorNumber(StoreError::InvalidLocation));
        EXPECT_THAT(Shown(failure), Not(HasSubstr("TopSecret42")));
    }
    for (const char* context : {"Database=mysql:suite", "Database=sqlite::memory:",
                                "Database=sqlite:x.sqlite;BusyTimeout=10s"}) {
        SCOPED_TRACE(context);
        EXPECT_EQ(Refusal([&] { StoreLocation::FromContext(context); }).Number(),
                  ErrorNumber(StoreError::InvalidLocation));
    }
}

}  // namespace
}  // namespace quarn::suite
