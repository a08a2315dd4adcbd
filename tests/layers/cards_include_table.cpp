// Built only by the test layers.cards_cannot_include_table, which expects it not to compile:
// the card model sees the folders below it, and the table is above.
#include "table/GamePlayVideoPoker.h"
