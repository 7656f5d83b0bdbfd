#pragma once

#include <cstdint>

#include "accounttree.h"
#include "custfile.h"

/// Opens CUST.DAT, reads all of its records and indexes them in root,
/// writing a line for every duplicate account; the file stays open.
/// recordCounter ends at the position of the last record read.
void LoadAccounts(CustomerFile& file, AccountTree& root, std::int64_t& recordCounter);

/// Writes one line per indexed customer in ascending account order: its
/// 1-based position, account number and name, the name asked of the file
/// by the customer's record number.
void ListAccounts(CustomerFile& file, const AccountTree& root);

/// The whole program: passes until the answer is n or N.
int RunCustindex();
