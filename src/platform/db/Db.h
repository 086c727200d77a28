#pragma once
// The recordset layer in one include: Conexao (transactions), Banco (database files), Tabela
// (table recordsets), Valor and ErroBanco.
#include "platform/db/Conexao.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Tabela.h"
#include "platform/db/Valor.h"
