// PUTILESTDUPLICA: the stock duplication. For every product of the catalogue it adds up what
// the origin establishment holds in its active depots and puts that total into one depot of
// the destination establishment, recording it as an entry movement on the destination's stock
// card; every movement of a run carries the one document number the run takes.
#pragma once

#include <cstdint>
#include <span>

#include "data/statements/statement_definition.h"

namespace vx::stock {

// Duplicates the stock of establishment `origin` into depot `depot` of establishment
// `destination`, one committed unit of work per product; progress goes to status panel 3 and
// the run ends with "Fim de Processamento !!!". A `depot` of 0 becomes 1 (the caller's variable
// then holds 1). An `origin` or `destination` of 0 only shows "Informe Estabelecimento
// Origem/Destino !!!". Database failures stop the program through the statement layer
// (VxError 1060); what was committed before stays committed.
void PUTILESTDUPLICA(std::int16_t& origin, std::int16_t& destination, std::int32_t& depot);

// The statements PUTILESTDUPLICA declares: the catalogue "P21072", the origin's stock "P21073",
// the movement "P21074", and the destination's stock insert "P21075" or update "P21076".
std::span<const data::StatementDefinition> putilestduplicaStatements();

}  // namespace vx::stock
