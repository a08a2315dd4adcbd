/*
 * Runs database calls on PostgreSQL through libpq, one PgConnection per link. Query is the centre:
 * it turns parameters into text, gets a statement name from Prepared, and makes the result into
 * rows or a DbError. Begin, Commit, LockKey and TableExists go through it and so overwrite
 * changes_ too; Changes() has to be read before the next call.
 */
#include <libpq-fe.h>

#include <map>

#include "db.h"

namespace vpserver {

namespace {

class PgConnection : public Connection {
  public:
    explicit PgConnection(const std::string& url) {
        conn_ = PQconnectdb(url.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The URL may hold a password: name only the failure.
            std::string msg = PQerrorMessage(conn_);
            // The object must be freed even after a failed connect, and the message lives inside
            // it, so it is copied first.
            PQfinish(conn_);
            conn_ = nullptr;
            throw DbError("cannot connect to PostgreSQL: " + msg);
        }
        Query("SET client_min_messages = warning", {});
    }
    ~PgConnection() override { PQfinish(conn_); }

    std::vector<Row> Query(const std::string& sql, const std::vector<Param>& params) override {
        std::vector<std::string> text;
        text.reserve(params.size());
        for (const auto& p : params) {
            if (auto* s = std::get_if<std::string>(&p))
                text.push_back(*s);
            else
                text.push_back(std::to_string(std::get<int64_t>(p)));
        }
        // These pointers lead into the strings of text, which must be complete before the first is
        // taken and unchanged until the call is over.
        std::vector<const char*> values;
        for (const auto& t : text)
            values.push_back(t.c_str());
        // Each statement is prepared once per connection, so a request costs one round trip
        // and no parsing or planning.
        const std::string& name = Prepared(sql, static_cast<int>(values.size()));
        // The null arrays mark all parameters as text, and the last 0 asks for text results, which
        // is why a boolean comes back as "t".
        PGresult* res = PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()),
                                       values.data(), nullptr, nullptr, 0);
        ExecStatusType st = PQresultStatus(res);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            std::string msg = PQresultErrorMessage(res);
            PQclear(res);
            throw DbError("PostgreSQL: " + msg);
        }
        std::vector<Row> rows;
        int n = PQntuples(res), cols = PQnfields(res);
        for (int r = 0; r < n; ++r) {
            Row row;
            for (int c = 0; c < cols; ++c) {
                // PQgetvalue gives an empty string for NULL, so only this test tells the two
                // apart.
                if (PQgetisnull(res, r, c))
                    row.emplace_back(std::nullopt);
                else
                    row.emplace_back(PQgetvalue(res, r, c));
            }
            rows.push_back(std::move(row));
        }
        const char* changed = PQcmdTuples(res);
        // Commands without a row count, such as BEGIN, give an empty string, which counts as 0.
        changes_ = changed && *changed ? std::stoll(changed) : 0;
        PQclear(res);
        return rows;
    }

    int64_t Changes() override { return changes_; }
    void Begin(bool) override { Query("BEGIN", {}); }
    void Commit() override { Query("COMMIT", {}); }
    // Does nothing outside a transaction. It bypasses Query and drops the result, so it throws no
    // DbError over one already being handled.
    void Rollback() override {
        if (PQtransactionStatus(conn_) != PQTRANS_IDLE) PQclear(PQexec(conn_, "ROLLBACK"));
    }
    // The lock belongs to the transaction and ends with it, so Begin comes first. Keys with the
    // same hash merely wait for each other.
    void LockKey(const std::string& key) override {
        Query("SELECT pg_advisory_xact_lock(hashtext($1))", {key});
    }
    // A connection still inside a transaction counts as unhealthy too.
    bool Healthy() override {
        return PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE;
    }

    bool TableExists(const std::string& table) override {
        auto rows = Query("SELECT to_regclass($1) IS NOT NULL", {table});
        return !rows.empty() && rows[0][0] == "t";
    }

  private:
    // Names run s0, s1 and so on from the map's size. A statement is entered only once the server
    // has accepted it, so a failed one uses up no name. The returned reference stays valid, as
    // later insertions do not move a map's entries.
    const std::string& Prepared(const std::string& sql, int params) {
        auto it = prepared_.find(sql);
        if (it != prepared_.end()) return it->second;
        std::string name = std::to_string(prepared_.size());
        name.insert(0, 1, 's');  // not "s" + ...: GCC 12 at -O3 warns of an overlap there
        PGresult* res = PQprepare(conn_, name.c_str(), sql.c_str(), params, nullptr);
        if (PQresultStatus(res) != PGRES_COMMAND_OK) {
            std::string msg = PQresultErrorMessage(res);
            PQclear(res);
            throw DbError("PostgreSQL: " + msg);
        }
        PQclear(res);
        return prepared_.emplace(sql, std::move(name)).first->second;
    }

    PGconn* conn_ = nullptr;
    int64_t changes_ = 0;
    std::map<std::string, std::string> prepared_;
};

}  // namespace

std::unique_ptr<Connection> OpenPostgres(const std::string& url) {
    return std::make_unique<PgConnection>(url);
}

}  // namespace vpserver
