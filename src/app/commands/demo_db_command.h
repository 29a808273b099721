// The "demo-db" command: creates or replaces a demo database on a data source.
#pragma once

#include "app/commands/command.h"

namespace vx::app {

// "demo-db --products N [--seed S] [--datasource NAME]": drops the suite's tables of the data
// source (by default the default connection's), creates them afresh and loads N made-up
// products with their establishments, depots and stock, then prints the counts. Answers 0
// done, 1 when the database fails, 2 on a usage error.
const Command& demoDbCommand();

}  // namespace vx::app
