#pragma once
// How many outermost transactions a connection has committed since it was made: a run that
// commits in chunks tells by it whether part of its work is saved already (a commit given up or
// failed is not counted).
namespace ledra::db {

class Conexao;

unsigned long long Confirmacoes(const Conexao& con);

}  // namespace ledra::db
