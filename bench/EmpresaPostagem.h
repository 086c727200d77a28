#pragma once
// The posting benchmark's company (DadosPostagem.h) as a session sees it: a data root with the
// general databases holding company 1, the company's folder holding the benchmark's chart and
// journal as slot 0 of 2024, both opened shared. Questions are answered Yes.
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "DadosPostagem.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::bench {

struct EmpresaPostagem {
    fs::path raiz;
    ledra::ServicoMensagensRoteiro mensagens;
    ledra::RegistroErrosMemoria erros;
    ledra::Sessao s;

    // `empresa`: fields of the company's row besides its code and name.
    EmpresaPostagem(const Dados& dados, int mes, int diasMes,
                    const std::vector<std::pair<int, Valor>>& empresa = {}) {
        namespace cp = ledra::db::campos;
        raiz = dados.pasta / "raiz";
        fs::create_directories(raiz / "Raiz" / "Geral");
        fs::create_directories(raiz / "Raiz" / "Ledra" / "Basico");
        fs::create_directories(raiz / "Raiz" / "Usuarios");
        fs::create_directories(raiz / "Programa");
        s.PastaRaiz = raiz / "Raiz" / "";
        s.PastaDados = raiz / "Raiz" / "Ledra" / "";
        s.PastaPrograma = raiz / "Programa" / "";
        mensagens.respostaPadrao = ledra::RespostaSim;
        s.Mensagens = &mensagens;
        s.Erros = &erros;
        s.FonteAtual = 1;
        s.AnoAtual = 2024;
        s.MesAtual = mes;
        s.DiasMesAtual = diasMes;
        s.MoedaAtual = 0;
        if (!ledra::AbreGeral(s, false)) throw std::runtime_error("general databases");
        ledra::db::Tabela& e = *s.TabEmpresas;
        e.AddNew();
        e.Define(cp::Empresas::Codigo, Valor(1));
        e.Define(cp::Empresas::Nome, Valor("EMPRESA DE TESTE DE DESEMPENHO LTDA"));
        for (const auto& [campo, valor] : empresa) e.Define(campo, valor);
        e.Update();
        const fs::path pasta = s.PastaDados / "Fonte001";
        fs::create_directories(pasta);
        fs::copy_file(dados.plano, pasta / "P_0_2024.Mdb");
        fs::copy_file(dados.journal, pasta / "L_0_2024.Mdb");
        if (!ledra::AbreFonte(s, false)) throw std::runtime_error("company databases");
        ledra::LeEmpresa(s);
        ledra::PosicionaFonte(s);
    }
    ~EmpresaPostagem() {
        ledra::FechaFonte(s);
        ledra::FechaGeral(s);
    }
};

}  // namespace ledra::bench
