#pragma once

// The credits writes' statements, shared with the benchmark that runs them on the database
// alone. $1.. are the parameters on every store.
namespace vpserver::sql {

// Applies a write only when its number is above the stored one; a write without a number
// (seq 0) is applied whatever is stored and leaves the stored number as it was. Nothing
// comes back when the write was stale. $1 uid, $2 value, $3 seq, $4 time.
inline constexpr const char* kWriteCredits =
    "INSERT INTO credits (uid, value, seq, updated_at) VALUES ($1, $2, $3, $4)"
    " ON CONFLICT (uid) DO UPDATE SET value = excluded.value,"
    " seq = CASE WHEN excluded.seq = 0 THEN credits.seq ELSE excluded.seq END,"
    " updated_at = excluded.updated_at"
    " WHERE excluded.seq = 0 OR excluded.seq > credits.seq"
    " RETURNING value, seq";

// PostgreSQL: the token check and the write in one statement, one round trip. It answers the
// token's owner, what was written (NULL when nothing was) and, for the owner, the record as
// the statement's snapshot saw it. $1 token hash, $2 uid, $3 value, $4 seq, $5 time. The
// server sends its writes in batches (below); this is one write alone, as the benchmark runs
// it on the database by itself.
inline constexpr const char* kWriteOwnCredits =
    "WITH caller AS (SELECT uid FROM users WHERE token_hash = $1),"
    " written AS (INSERT INTO credits (uid, value, seq, updated_at)"
    "  SELECT uid, $3::bigint, $4::bigint, $5::bigint FROM caller WHERE uid = $2::text"
    "  ON CONFLICT (uid) DO UPDATE SET value = excluded.value,"
    "  seq = CASE WHEN excluded.seq = 0 THEN credits.seq ELSE excluded.seq END,"
    "  updated_at = excluded.updated_at"
    "  WHERE excluded.seq = 0 OR excluded.seq > credits.seq"
    "  RETURNING value, seq)"
    " SELECT (SELECT uid FROM caller), (SELECT value FROM written), (SELECT seq FROM written),"
    " (SELECT value FROM credits WHERE uid = $2::text AND uid IN (SELECT uid FROM caller)),"
    " (SELECT seq FROM credits WHERE uid = $2::text AND uid IN (SELECT uid FROM caller))";

// PostgreSQL: the same for a batch of writes to distinct records, in one statement (one round
// trip, one transaction, one flush of the log). A row per write, in the order given: the
// token's owner, what was written, the record as the snapshot saw it. The records are written
// in the order of their uid, so concurrent batches lock rows in one order and never deadlock.
// $1 token hashes, $2 uids, $3 values, $4 seqs (arrays, one entry per write), $5 time.
inline constexpr const char* kWriteOwnCreditsBatch =
    "WITH input AS (SELECT * FROM unnest($1::text[], $2::text[], $3::bigint[], $4::bigint[])"
    "  WITH ORDINALITY AS i(token_hash, uid, value, seq, n)),"
    " caller AS (SELECT i.n, u.uid FROM input i JOIN users u ON u.token_hash = i.token_hash),"
    " written AS (INSERT INTO credits (uid, value, seq, updated_at)"
    "  SELECT i.uid, i.value, i.seq, $5::bigint FROM input i"
    "  JOIN caller c ON c.n = i.n AND c.uid = i.uid ORDER BY i.uid"
    "  ON CONFLICT (uid) DO UPDATE SET value = excluded.value,"
    "  seq = CASE WHEN excluded.seq = 0 THEN credits.seq ELSE excluded.seq END,"
    "  updated_at = excluded.updated_at"
    "  WHERE excluded.seq = 0 OR excluded.seq > credits.seq"
    "  RETURNING uid, value, seq)"
    " SELECT c.uid, w.value, w.seq, r.value, r.seq FROM input i"
    " LEFT JOIN caller c ON c.n = i.n"
    " LEFT JOIN written w ON w.uid = i.uid AND c.uid = i.uid"
    " LEFT JOIN credits r ON r.uid = i.uid AND c.uid = i.uid"
    " ORDER BY i.n";

}  // namespace vpserver::sql
