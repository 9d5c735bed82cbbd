#pragma once
// The PostgreSQL store, for several server processes sharing one database.
//
// The URI is libpq's ("postgresql://user:password@host:port/dbname?param=value&..."), plus one
// parameter of our own: "schema=NAME" keeps the tables in that schema (letters, digits and "_";
// Migrate creates it), so tests and several deployments can share a database. libpq's own
// "options=-csearch_path%3DNAME" works too, but then the schema must already exist.
//
// Connections come from a small pool opened on demand, so request threads do not queue behind
// one lock; a connection that breaks fails its call and is replaced by a new one on a later call.
// Error messages never carry the URI's password.

#include <memory>
#include <string>

#include "server/store/Store.h"

namespace server {

// Connects once to check the URI; throws StoreError when it is malformed or the database does
// not answer.
std::unique_ptr<Store> OpenPostgresStore(const std::string& uri);

}  // namespace server
