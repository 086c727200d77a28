// The catalogue of the system's numbered messages: one table sorted by number, searched by
// halves. "%1", "%2" and "%3" stand for the three texts the caller hands over.
//
// A few texts are read back by other code and must stay exactly as they are: the month names
// (901 to 912) and the number words of the amounts in words (913 to 951; the routine compares
// the words for 20 and 1 with "Vinte" and "Um"). 922, 923 and 932 are read by that routine but
// never used. Texts used as report or error-report lines are written so that they read as
// lines; the notice panels (115xx) are drawn piece by piece beside fixed words of their window.
#include "platform/messages/CatalogoMensagens.h"

#include <algorithm>
#include <iterator>

namespace ledra {

namespace {

using T = TipoMensagem;
using B = BotoesMensagem;

// A new entry goes in the position of its number; gaps are fine, a repeated number stops the
// build. Placeholders follow the caller's argument order, not the sentence: 1338 shows "%2" before
// "%1", and 1461 uses "%1" twice, so renumbering them in a text misplaces the caller's words. An
// entry that is just "%1", such as 75, takes its whole wording from the caller. Adjacent literals
// are joined with nothing between them, so the blank at a break belongs to one of the pieces, as
// in 31. The tabs in 5190, 5222 and 10954 separate column headings.
constexpr DefMensagem kMensagens[] = {
    {16, T::Aviso, B::Ok, "O processo não pode continuar e foi interrompido."},
    {18, T::Erro, B::Ok, "Fórmula inválida: os parênteses não estão balanceados."},
    {20, T::Erro, B::Ok, "Erro no cálculo da fórmula: %1\n%2%3"},
    {21, T::Erro, B::Ok, "Não foi possível abrir o arquivo %1."},
    {22, T::Erro, B::Ok, "Não foi possível abrir a tabela ou lista: %1"},
    {23, T::Erro, B::Ok, "Não foi possível gravar o arquivo."},
    {24, T::Erro, B::Ok, "Arquivo não encontrado: %1"},
    {25, T::Erro, B::Ok, "O arquivo %1 não tem a extensão esperada."},
    {26, T::Erro, B::Ok, "Não foi possível iniciar o sistema. O programa será encerrado."},
    {31, T::Aviso, B::Ok, "O mês tem lançamentos demais para esta janela (limite de %1 linhas). A janela será "
        "fechada."},
    {38, T::Erro, B::Ok, "Erro no cálculo. A calculadora foi zerada."},
    {43, T::Pergunta, B::SimNao, "Substituir o modelo atual pelo modelo padrão?"},
    {48, T::Erro, B::Ok, "O modelo mistura códigos de tipos diferentes. Use códigos de um único tipo."},
    {49, T::Pergunta, B::SimNaoCancelar, "O modelo %1 foi alterado. Deseja salvar as alterações?"},
    {51, T::Erro, B::Ok, "Não é possível inserir: a planilha passaria do limite de 256 colunas."},
    {56, T::Pergunta, B::SimNao, "Confirma a inclusão de %1?"},
    {57, T::Pergunta, B::SimNao, "Confirma a remoção de %1?"},
    {62, T::Aviso, B::Ok, "Não há cópia de segurança do gráfico para restaurar."},
    {65, T::Aviso, B::Ok, "O relatório atingiu o limite de %1 linhas: ele traz as linhas até esse limite."},
    {69, T::Erro, B::Ok, "O modelo padrão não foi encontrado."},
    {70, T::Erro, B::Ok, "O modelo padrão não pode ser substituído. Escolha outro nome: %1"},
    {75, T::Aviso, B::Ok, "%1"},
    {77, T::Aviso, B::Ok, "O arquivo não contém um modelo de %1 válido (%2)."},
    {80, T::Aviso, B::Ok, "Acesso somente para consulta: você não tem permissão para executar este processo."},
    {81, T::Aviso, B::Ok, "Esta célula não pode ser alterada."},
    {82, T::Pergunta, B::SimNao, "Confirma a inclusão de um novo registro?"},
    {83, T::Erro, B::Ok, "Data inválida."},
    {84, T::Erro, B::Ok, "Dia inválido para o mês."},
    {85, T::Erro, B::Ok, "Valor inválido."},
    {86, T::Erro, B::Ok, "%1 inválido: informe somente os dígitos, com o tamanho correto."},
    {88, T::Pergunta, B::SimNao, "Confirma a exclusão dos itens selecionados?"},
    {89, T::Pergunta, B::SimNao, "Confirma a desmarcação da exclusão?"},
    {90, T::Aviso, B::Ok, "O cadastro atingiu o número máximo de registros."},
    {92, T::Aviso, B::Ok, "Limite de %1 registros atingido."},
    {94, T::Aviso, B::Ok, "%1 com dígito verificador incorreto: %2\nO número correto seria %3."},
    {98, T::Pergunta, B::SimNao, "Os valores digitados e não gravados serão substituídos ou perdidos. Deseja continuar?"},
    {101, T::Informacao, B::Ok, "Nenhum registro encontrado."},
    {103, T::Entrada, B::OkCancelar, "Informe o %1 a procurar:"},
    {105, T::Aviso, B::Ok, "Registro não encontrado: %1"},
    {106, T::Aviso, B::Ok, "Registro não encontrado: %1"},
    {112, T::Aviso, B::Ok, "Registro não encontrado."},
    {113, T::Aviso, B::Ok, "Empresa não encontrada."},
    {114, T::Aviso, B::Ok, "Empresa %1 não encontrada. %2"},
    {115, T::Aviso, B::Ok, "Nenhuma conta selecionada. %1"},
    {118, T::Erro, B::Ok, "Conta não analítica: %1"},
    {151, T::Erro, B::Ok, "Não foi possível verificar a existência do arquivo. Verifique se a unidade está "
        "disponível."},
    {152, T::Aviso, B::Ok, "Moeda não cadastrada."},
    {153, T::Aviso, B::Ok, "Você não tem permissão para esta alteração."},
    {157, T::Aviso, B::Ok,
     "A somatória das contas sintéticas%2 está pendente. Execute a somatória (Edição > Plano de contas, ferramenta "
     "Soma sintética, com o plano aberto em Editar) antes de emitir relatórios.%1"},
    {158, T::Erro, B::Ok, "Conta marcada para exclusão: %1"},
    {188, T::Pergunta, B::SimNao, "Confirma a eliminação definitiva dos registros marcados para exclusão?"},
    {201, T::Erro, B::Ok, "Não foi possível copiar a seleção."},
    {202, T::Aviso, B::Ok, "Nenhum registro encontrado para o processamento."},
    {203, T::Aviso, B::Ok, "Limite de %1 linhas da grade atingido."},
    {204, T::Aviso, B::Ok, "%1"},
    {209, T::Aviso, B::Ok, "Esta coluna não pode ser alterada."},
    {210, T::Pergunta, B::SimNao, "Confirma a remoção da linha?"},
    {215, T::Erro, B::Ok, "Data inválida."},
    {216, T::Aviso, B::Ok, "A empresa está em uso por outra estação. Este processo precisa usá-la com exclusividade; "
        "tente novamente quando os outros usuários saírem."},
    {219, T::Informacao, B::Ok, "Registros eliminados: %1."},
    {220, T::Aviso, B::Ok, "Nenhuma opção foi selecionada. %1"},
    {221, T::Erro, B::Ok, "A data deve estar dentro do ano ativo."},
    {224, T::Aviso, B::Ok, "O arquivo de moedas não foi encontrado e será criado com os valores padrão: %1"},
    {225, T::Aviso, B::Ok, "Foram encontrados %1 problema(s). Consulte a lista de erros."},
    {226, T::Erro, B::Ok, "%1"},
    {263, T::Aviso, B::Ok, "A empresa %1 não está liberada para o %2."},
    {301, T::Erro, B::Ok, "Não há espaço na planilha para inserir as linhas."},
    {302, T::Erro, B::Ok, "Não é possível inserir linhas acima da primeira linha."},
    {303, T::Erro, B::Ok, "A primeira linha não pode ser removida."},
    {901, T::Informacao, B::Ok, "Janeiro"},
    {902, T::Informacao, B::Ok, "Fevereiro"},
    {903, T::Informacao, B::Ok, "Março"},
    {904, T::Informacao, B::Ok, "Abril"},
    {905, T::Informacao, B::Ok, "Maio"},
    {906, T::Informacao, B::Ok, "Junho"},
    {907, T::Informacao, B::Ok, "Julho"},
    {908, T::Informacao, B::Ok, "Agosto"},
    {909, T::Informacao, B::Ok, "Setembro"},
    {910, T::Informacao, B::Ok, "Outubro"},
    {911, T::Informacao, B::Ok, "Novembro"},
    {912, T::Informacao, B::Ok, "Dezembro"},
    {913, T::Informacao, B::Ok, "Cento"},
    {914, T::Informacao, B::Ok, "Duzentos"},
    {915, T::Informacao, B::Ok, "Trezentos"},
    {916, T::Informacao, B::Ok, "Quatrocentos"},
    {917, T::Informacao, B::Ok, "Quinhentos"},
    {918, T::Informacao, B::Ok, "Seiscentos"},
    {919, T::Informacao, B::Ok, "Setecentos"},
    {920, T::Informacao, B::Ok, "Oitocentos"},
    {921, T::Informacao, B::Ok, "Novecentos"},
    {922, T::Informacao, B::Ok, "Cem"},
    {923, T::Informacao, B::Ok, "Dez"},
    {924, T::Informacao, B::Ok, "Vinte"},
    {925, T::Informacao, B::Ok, "Trinta"},
    {926, T::Informacao, B::Ok, "Quarenta"},
    {927, T::Informacao, B::Ok, "Cinquenta"},
    {928, T::Informacao, B::Ok, "Sessenta"},
    {929, T::Informacao, B::Ok, "Setenta"},
    {930, T::Informacao, B::Ok, "Oitenta"},
    {931, T::Informacao, B::Ok, "Noventa"},
    {932, T::Informacao, B::Ok, "Zero"},
    {933, T::Informacao, B::Ok, "Um"},
    {934, T::Informacao, B::Ok, "Dois"},
    {935, T::Informacao, B::Ok, "Três"},
    {936, T::Informacao, B::Ok, "Quatro"},
    {937, T::Informacao, B::Ok, "Cinco"},
    {938, T::Informacao, B::Ok, "Seis"},
    {939, T::Informacao, B::Ok, "Sete"},
    {940, T::Informacao, B::Ok, "Oito"},
    {941, T::Informacao, B::Ok, "Nove"},
    {942, T::Informacao, B::Ok, "Dez"},
    {943, T::Informacao, B::Ok, "Onze"},
    {944, T::Informacao, B::Ok, "Doze"},
    {945, T::Informacao, B::Ok, "Treze"},
    {946, T::Informacao, B::Ok, "Quatorze"},
    {947, T::Informacao, B::Ok, "Quinze"},
    {948, T::Informacao, B::Ok, "Dezesseis"},
    {949, T::Informacao, B::Ok, "Dezessete"},
    {950, T::Informacao, B::Ok, "Dezoito"},
    {951, T::Informacao, B::Ok, "Dezenove"},
    {1002, T::Pergunta, B::SimNao, "Deseja encerrar o sistema?"},
    {1003, T::Pergunta, B::SimNao, "O banco de dados de lançamentos desta empresa tem estrutura antiga e precisa ser "
        "convertido. Converter agora?"},
    {1004, T::Aviso, B::Ok, "O banco de dados da empresa tem estrutura desatualizada. As janelas serão abertas "
        "somente para consulta; execute o diagnóstico."},
    {1011, T::Erro, B::Ok,
     "Não há cotação da moeda de destino (%1) em %2: a conversão lê as cotações diárias do mês na tabela de cotações do banco geral (%3), e nenhuma acima de zero está cadastrada nela. O processo foi cancelado."},
    {1081, T::Erro, B::Ok, "Código reduzido já existe no plano de contas."},
    {1082, T::Erro, B::Ok, "Número de conta já existe no plano de contas."},
    {1086, T::Aviso, B::Ok, "Não foi encontrado um código reduzido livre no grupo."},
    {1098, T::Aviso, B::Ok, "Conta sintética: os valores são calculados pela somatória e não podem ser digitados."},
    {1101, T::Aviso, B::Ok, "Centro de custo não cadastrado."},
    {1106, T::Aviso, B::Ok, "Esta conta não aceita valor digitado nesta coluna."},
    {1109, T::Aviso, B::Ok, "O mês de origem deve ser diferente do mês ativo."},
    {1110, T::Pergunta, B::SimNao, "Confirma a alteração do tipo da conta de %1 para %2?%3"},
    {1111, T::Pergunta, B::SimNao, "Confirma a alteração da natureza da conta de %1 para %2?%3"},
    {1112, T::Entrada, B::OkCancelar, "Informe o passo para os códigos reduzidos (1 a 99):"},
    {1113, T::Aviso, B::Ok, "A conta %1 tem lançamentos e não pode ser alterada para sintética.\nLançamento %2 %3"},
    {1115, T::Aviso, B::Ok, "Código já cadastrado."},
    {1116, T::Pergunta, B::SimNao, "A somatória das contas sintéticas está pendente. Deseja executá-la agora?"},
    {1118, T::Aviso, B::Ok, "Capa de lote não encontrada."},
    {1119, T::Pergunta, B::SimNao, "Confirma a remoção?"},
    {1122, T::Aviso, B::Ok, "Data fora do período informado."},
    {1124, T::Pergunta, B::SimNao, "Confirma a exclusão das contas selecionadas e de todos os seus movimentos?"},
    {1125, T::Aviso, B::Ok, "Conta sintética não pode ser selecionada."},
    {1126, T::Aviso, B::Ok, "O valor do centro de custo deve ser maior que zero."},
    {1127, T::Aviso, B::Ok, "Nenhuma conta foi encontrada."},
    {1129, T::Aviso, B::Ok, "Registro não encontrado."},
    {1131, T::Aviso, B::Ok, "Informe a conta de débito."},
    {1132, T::Aviso, B::Ok, "Informe o histórico."},
    {1133, T::Aviso, B::Ok, "Informe a conta de crédito."},
    {1134, T::Aviso, B::Ok, "Informe o histórico do crédito."},
    {1137, T::Pergunta, B::SimNao, "Zerar os valores e porcentagens das linhas selecionadas?"},
    {1138, T::Pergunta, B::SimNao, "Substituir a lista pelos centros de custo da conta?"},
    {1139, T::Aviso, B::Ok, "O valor do lançamento deve ser maior que zero."},
    {1140, T::Aviso, B::Ok, "Nenhuma conta foi informada."},
    {1141, T::Aviso, B::Ok, "Lançamento contabilizado não pode ser alterado."},
    {1143, T::Pergunta, B::SimNao, "Confirma a gravação do lançamento padrão %1?"},
    {1144, T::Pergunta, B::SimNao, "Confirma a geração dos lotes a partir do rascunho?"},
    {1145, T::Pergunta, B::SimNao, "Confirma a contabilização dos lançamentos?"},
    {1146, T::Pergunta, B::SimNao, "Confirma a descontabilização dos lançamentos?"},
    {1147, T::Aviso, B::Ok, "Lançamento não encontrado."},
    {1153, T::Aviso, B::Ok, "Conta de débito não cadastrada no plano de contas."},
    {1154, T::Aviso, B::Ok, "Conta de crédito não cadastrada no plano de contas."},
    {1155, T::Aviso, B::Ok, "Conta de débito não é analítica."},
    {1156, T::Aviso, B::Ok, "Conta de crédito não é analítica."},
    {1157, T::Aviso, B::Ok, "Lançamento de partida dobrada: informe as contas de débito e de crédito."},
    {1164, T::Erro, B::Ok, "A data de acumulação não pode ser posterior à data inicial."},
    {1165, T::Erro, B::Ok, "Data inicial inválida."},
    {1166, T::Erro, B::Ok, "Data final inválida."},
    {1167, T::Erro, B::Ok, "A data final não pode ser anterior à data inicial."},
    {1168, T::Erro, B::Ok, "O lote final não pode ser menor que o lote inicial."},
    {1169, T::Pergunta, B::SimNao, "Confirma a recuperação dos saldos? Os valores contabilizados do período serão "
        "zerados para nova contabilização."},
    {1171, T::Aviso, B::Ok, "Nenhuma conta selecionada."},
    {1174, T::Erro, B::Ok, "A conta inicial não pode ser maior que a conta final."},
    {1176, T::Erro, B::Ok, "A conta de resultado não pode pertencer aos grupos das contas a apurar: %1"},
    {1177, T::Pergunta, B::SimNao, "Confirma a apuração do resultado?"},
    {1178, T::Pergunta, B::SimNao, "Confirma a reversão da apuração do resultado?"},
    {1179, T::Erro, B::Ok, "O fator de correção não pode ser zero."},
    {1181, T::Aviso, B::Ok, "Conta com centros de custo não pode ser usada aqui. %1"},
    {1183, T::Erro, B::Ok, "A contrapartida não pode estar entre as contas a corrigir."},
    {1184, T::Pergunta, B::SimNao, "Confirma a geração da correção?"},
    {1185, T::Pergunta, B::SimNao, "Confirma a remoção dos lançamentos gerados?"},
    {1186, T::Pergunta, B::SimNao, "Confirma o cálculo e a geração dos lançamentos da provisão?"},
    {1187, T::Pergunta, B::SimNao, "Confirma a remoção dos lançamentos da provisão (lote 993) do mês?"},
    {1188, T::Aviso, B::Ok, "Não há apuração de resultado a reverter."},
    {1189, T::Aviso, B::Ok, "Nenhum lançamento encontrado para processar."},
    {1190, T::Informacao, B::Ok, "Processo concluído."},
    {1191, T::Aviso, B::Ok, "Não há lançamentos contabilizados no período."},
    {1193, T::Informacao, B::Ok, "Não há lançamentos no mês."},
    {1194, T::Erro, B::Ok, "O lote inicial não pode ser maior que o lote final."},
    {1195, T::Erro, B::Ok, "O divisor não pode ser zero nem um."},
    {1196, T::Erro, B::Ok, "A conta de resultado não pode ter saldo de abertura nem movimento no ano."},
    {1197, T::Pergunta, B::SimNao, "Confirma a conversão da moeda?"},
    {1198, T::Pergunta, B::SimNao, "Confirma a remoção da conversão?"},
    {1199, T::Pergunta, B::SimNao, "Confirma a conversão para a outra moeda pela tabela de cotações?"},
    {1200, T::Pergunta, B::SimNao, "Confirma a reorganização dos lançamentos?"},
    {1201, T::Pergunta, B::SimNao, "Confirma a reorganização do plano de contas?"},
    {1202, T::Erro, B::Ok, "Não há códigos reduzidos disponíveis no grupo. A renumeração foi cancelada."},
    {1204, T::Pergunta, B::SimNao,
     "O plano de contas, os lançamentos e os rascunhos da empresa destino neste ano e moeda serão substituídos pelo "
     "agrupamento das empresas de origem, mesmo que \"Lançamentos do Ano Ativo\" não esteja marcado.\n\n"
     "Confirma o agrupamento?"},
    {1205, T::Pergunta, B::SimNao, "O arquivo %1 já existe. Deseja substituí-lo?"},
    {1206, T::Erro, B::Ok, "Informe uma empresa destino válida (001 a 999)."},
    {1207, T::Erro, B::Ok, "A mesma empresa de origem foi informada mais de uma vez."},
    {1208, T::Erro, B::Ok, "Informe pelo menos duas empresas de origem."},
    {1209, T::Erro, B::Ok, "A empresa destino deve ser diferente da empresa ativa."},
    {1210, T::Pergunta, B::SimNao, "Confirma a cópia do plano de contas para o destino?"},
    {1211, T::Pergunta, B::SimNao, "Confirma o transporte dos saldos para o ano seguinte?"},
    {1212, T::Pergunta, B::SimNao, "A conta %1 foi encontrada no destino por apenas uma de suas chaves (número ou "
        "código reduzido). Continuar o processo?"},
    {1213, T::Aviso, B::Ok, "Processo interrompido pelo usuário."},
    {1215, T::Erro, B::Ok, "A empresa destino não pode ser a empresa ativa."},
    {1216, T::Informacao, B::Ok, "Processo concluído. Lançamentos processados: %1"},
    {1217, T::Erro, B::Ok, "A conversão só pode ser executada a partir da moeda 0."},
    {1218, T::Entrada, B::OkCancelar, "%1"},
    {1219, T::Pergunta, B::SimNao, "Confirma a geração do arquivo?"},
    {1220, T::Informacao, B::Ok, "Arquivo(s) gerado(s) com sucesso."},
    {1222, T::Erro, B::Ok, "Mês inválido."},
    {1223, T::Erro, B::Ok, "O mês de destino deve ser diferente do mês ativo."},
    {1227, T::Aviso, B::Ok, "Os totais dos grupos não conferem: o total do Ativo difere do total do Passivo."},
    {1231, T::Erro, B::Ok, "O centro de custo inicial não pode ser maior que o final."},
    {1232, T::Aviso, B::Ok, "A conta já tem lançamento no ano e não pode receber centros de custo.\nLançamento %1 de "
        "%2, lote %3."},
    {1236, T::Aviso, B::Ok, "Nenhuma conta foi informada no lançamento."},
    {1237, T::Aviso, B::Ok, "A conta é usada no lançamento padrão %1 e não pode receber centros de custo."},
    {1240, T::Erro, B::Ok, "Não foi possível preparar a janela."},
    {1241, T::Erro, B::Ok, "O histórico não pode ficar em branco."},
    {1242, T::Pergunta, B::SimNao, "Confirma a cópia dos dados básicos para a empresa destino?"},
    {1244, T::Aviso, B::Ok, "Lançamento padrão não encontrado."},
    {1245, T::Erro, B::Ok, "A empresa de origem não pode ser a própria empresa destino."},
    {1247, T::Pergunta, B::SimNao, "%1\n\nConfirma a gravação dos registros aceitos na empresa?"},
    {1252, T::Aviso, B::Ok, "Selecione no máximo 50 linhas para copiar."},
    {1255, T::Aviso, B::Ok, "Nenhuma conta restou no gráfico: informe contas com valores."},
    {1303, T::Erro, B::Ok, "Informe o centro de custo inicial e o final."},
    {1304, T::Erro, B::Ok, "Informe a conta inicial e a final."},
    {1308, T::Informacao, B::Ok, "Saldos recuperados.\nContas:%1\nLançamentos:%2"},
    {1309, T::Informacao, B::Ok, "%1"},
    {1310, T::Informacao, B::Ok, "Registros eliminados:\nCapas de lote: %1\nLançamentos: %2\nCentros de custo dos "
        "lançamentos: %3"},
    {1312, T::Erro, B::Ok, "Empresa destino não cadastrada."},
    {1313, T::Erro, B::Ok, "A empresa destino não está liberada para este sistema."},
    {1322, T::Aviso, B::Ok, "O centro de custo %1 tem saldo na conta %2 e não pode ser excluído."},
    {1325, T::Informacao, B::Ok, "Lançamento %1 do lote %2 em %3"},
    {1326, T::Informacao, B::Ok, "Rascunho %1 do lote %2 em %3"},
    {1329, T::Informacao, B::Ok, "Centro de custo não cadastrado"},
    {1332, T::Pergunta, B::SimNao, "Confirma a exclusão dos centros de custo selecionados desta conta?"},
    {1333, T::Pergunta, B::SimNao, "Nenhum uso dos centros de custo foi encontrado. Confirma a exclusão?"},
    {1335, T::Aviso, B::Ok, "A distribuição por centros de custo não confere com o valor do lançamento."},
    {1336, T::Aviso, B::Ok, "O valor não pode ficar todo no centro de custo 00.000."},
    {1338, T::Aviso, B::Ok, "A conta %2 (%1) não tem saldo para este centro de custo."},
    {1339, T::Informacao, B::Ok, "Lançamento padrão %1%2"},
    {1340, T::Aviso, B::Ok, "Selecione apenas uma conta."},
    {1341, T::Aviso, B::Ok, "Seleção grande demais: reduza o número de linhas selecionadas."},
    {1342, T::Pergunta, B::SimNao, "Confirma a verificação da distribuição por centros de custo?"},
    {1343, T::Aviso, B::Ok, "Centro de custo repetido para a conta: %1"},
    {1344, T::Informacao, B::Ok, "Relacionamento da conta %1 (reduzido %2) com o centro de custo %3"},
    {1345, T::Aviso, B::Ok, "A conta %2 não tem saldo no centro de custo %1."},
    {1346, T::Aviso, B::Ok, "Informe o valor do lançamento antes de distribuir por centros de custo."},
    {1350, T::Aviso, B::Ok, "Seleção grande demais: selecione menos linhas."},
    {1351, T::Pergunta, B::SimNao, "Copiar %1 de %2 para %3?"},
    {1359, T::Pergunta, B::SimNao, "Copiar os rascunhos selecionados para os meses: %1?"},
    {1362, T::Pergunta, B::SimNao, "Confirma a cópia dos rascunhos selecionados %1 vez(es)?"},
    {1363, T::Pergunta, B::SimNao, "O centro de custo do lado %1 está em 00.000. Confirma?"},
    {1370, T::Erro, B::Ok, "Lote inválido: informe um número de 0 a 990."},
    {1375, T::Erro, B::Ok, "Número de lote inválido: informe de 0 a 990."},
    {1376, T::Erro, B::Ok, "Lote %1 já existe no mês."},
    {1377, T::Aviso, B::Ok, "A capa de lote não foi encontrada; a alteração não foi gravada."},
    {1378, T::Aviso, B::Ok, "Número de lote repetido na coluna %1."},
    {1379, T::Aviso, B::Ok, "A capa de lote já existe no mês."},
    {1380, T::Aviso, B::Ok, "Lote de origem sem lançamentos ou com lançamento marcado para exclusão."},
    {1381, T::Pergunta, B::SimNao, "Confirma a cópia dos lotes?"},
    {1382, T::Informacao, B::Ok, "Cópia concluída. Lotes copiados: %1; lançamentos: %2."},
    {1390, T::Erro, B::Ok, "Conta %1: %2%3"},
    {1391, T::Erro, B::OkCancelar, "Lançamento %1: %2%3"},
    {1392, T::Erro, B::Ok, "Saldo de centro de custo não encontrado para a conta do lançamento."},
    {1393, T::Aviso, B::Ok, "Lançamento marcado para exclusão não pode ser alterado."},
    {1394, T::Aviso, B::Ok, "Lançamento com distribuição por centros de custo: altere o valor pela distribuição."},
    {1395, T::Aviso, B::Ok, "Ative o modo de edição para alterar os lançamentos."},
    {1396, T::Aviso, B::Ok, "A conta de débito é igual à conta de crédito."},
    {1397, T::Pergunta, B::SimNao, "Confirma a transferência dos lançamentos selecionados para o lote %1?"},
    {1398, T::Aviso, B::Ok, "Selecione no máximo 16.000 linhas."},
    {1399, T::Entrada, B::OkCancelar, "Tipo da lista (1, 2 ou 3):"},
    {1400, T::Aviso, B::Ok, "O plano de contas tem estrutura antiga: o campo de valores não é numérico. Execute o "
        "diagnóstico."},
    {1401, T::Pergunta, B::SimNao, "Confirma a remoção do relatório %1?"},
    {1402, T::Entrada, B::OkCancelar, "Razão social:"},
    {1405, T::Aviso, B::Ok, "Processo concluído com problemas.\nLançamentos processados: %1\nProblemas encontrados: "
        "%2\nConsulte a lista de erros."},
    {1406, T::Aviso, B::Ok, "Processo concluído com inconsistências.\nRegistros processados: %1\nInconsistências: "
        "%2\nConsulte a lista de erros."},
    {1407, T::Aviso, B::Ok, "Conta marcada para exclusão não pode receber lançamentos."},
    {1408, T::Erro, B::Ok, "A empresa %1 está inativa no %2."},
    {1411, T::Informacao, B::Ok, "Contas do plano: %1"},
    {1412, T::Informacao, B::Ok, "Registros de saldos: %1"},
    {1413, T::Informacao, B::Ok, "Lançamentos: %1"},
    {1414, T::Informacao, B::Ok, "Centros de custo: %1"},
    {1420, T::Aviso, B::Ok, "Nenhuma conta do plano tem marcação do LALUR."},
    {1422, T::Erro, B::Ok, "O arquivo informado não é uma lista de contas."},
    {1423, T::Informacao, B::Ok, "Nenhum registro para exibir."},
    {1424, T::Aviso, B::Ok, "Tipo da conta inválido: informe A ou S. %1"},
    {1425, T::Aviso, B::Ok, "Natureza da conta inválida: informe D ou C. %1"},
    {1426, T::Aviso, B::Ok, "A somatória das contas sintéticas ficou pendente. Execute-a antes de emitir "
        "relatórios."},
    {1451, T::Erro, B::Ok, "O período do modelo não foi definido."},
    {1452, T::Erro, B::Ok, "O modelo não tem grupo de contas definido."},
    {1453, T::Erro, B::Ok, "A alíquota deve ser maior que zero e no máximo 100."},
    {1454, T::Aviso, B::Ok, "Calcule a provisão antes de gerar os lançamentos."},
    {1456, T::Informacao, B::Ok, "Processo concluído."},
    {1457, T::Aviso, B::Ok, "Feche a ficha de lançamento do lote antes de contabilizar."},
    {1458, T::Aviso, B::Ok, "Esta opção não pode ser alterada enquanto existir apuração do resultado (lote 992) no "
        "ano."},
    {1459, T::Aviso, B::Ok,
     "Existe apuração do resultado (lote 992) em mês fechado: a alteração não é permitida.\n\nO cadeado não abre um "
     "mês fechado que tenha apuração do resultado nele ou antes dele. Para abrir %1, %2."},
    {1460, T::Aviso, B::Ok, "Existe mês posterior fechado (%1): a alteração não é permitida.\n\nPara alterar %2, %3."},
    {1461, T::Aviso, B::Ok, "Mês fechado (%1): a alteração não é permitida.\n\nPara alterar %1, %2."},
    {1462, T::Erro, B::Ok, "O destino não pode ser a própria empresa no mesmo ano."},
    {1463, T::Aviso, B::Ok,
     "Existe mês fechado no ano (%1): o processo não pode ser executado.\n\nPara executá-lo, %2."},
    {1471, T::Erro, B::Ok, "A conta de resultado não tem o centro de custo %1."},
    {1472, T::Erro, B::Ok,
     "Existe apuração do resultado em mês posterior a %1: %2."},
    {1474, T::Pergunta, B::SimNao, "Confirma o reposicionamento dos lançamentos?"},
    {1475, T::Pergunta, B::SimNao, "Descartar a proposta de reposicionamento?"},
    {1480, T::Entrada, B::OkCancelar, "Informe o código do participante:"},
    {1481, T::Pergunta, B::SimNao, "Relacionar os lançamentos selecionados ao participante %1?"},
    {1482, T::Informacao, B::Ok, "Lançamentos relacionados: %1"},
    {1483, T::Informacao, B::Ok, "Não há lançamentos relacionados a este participante."},
    {1484, T::Pergunta, B::SimNao, "Confirma a remoção do participante dos lançamentos selecionados?"},
    {1485, T::Informacao, B::Ok, "Relacionamentos removidos: %1"},
    {1486, T::Aviso, B::Ok, "Selecione uma conta da lista."},
    {1487, T::Pergunta, B::SimNao, "Confirma a remoção da conta %1?"},
    {1702, T::Erro, B::Ok, "O código reduzido deve começar pelo dígito do grupo da conta."},
    {1703, T::Erro, B::Ok, "Não há código reduzido disponível para o novo grupo da conta."},
    {1704, T::Aviso, B::Ok, "Conta não encontrada: %1"},
    {1705, T::Aviso, B::Ok, "Código reduzido não encontrado: %1"},
    {1706, T::Erro, B::Ok, "Já existe conta com o número %1."},
    {1707, T::Aviso, B::Ok, "Conta não disponível: %1 (não encontrada ou já utilizada por outra conta)."},
    {1710, T::Informacao, B::Ok, "Relacionamento concluído.\nContas processadas: %1\nCentros relacionados: %2"},
    {1711, T::Aviso, B::Ok, "Nenhum centro de custo selecionado."},
    {1712, T::Aviso, B::Ok, "Nenhum relacionamento novo: todos os pares já existem."},
    {2010, T::Aviso, B::Ok, "O relatório %1 foi gerado para a empresa %2, período %3."},
    {2059, T::Pergunta, B::SimNao, "Deseja interromper o processamento?"},
    {2069, T::Aviso, B::Ok, "Nenhum dado selecionado para o relatório."},
    {2318, T::Pergunta, B::SimNao, "Confirma o relacionamento das contas com os centros de custo?"},
    {2319, T::Aviso, B::Ok, "Geração do arquivo interrompida pelo usuário."},
    {5000, T::Informacao, B::Ok, "Esta função ainda não está disponível nesta versão."},
    {5001, T::Pergunta, B::SimNao,
     "Os dados da empresa não foram gravados: %1\n\nDeseja continuar nesta janela com as alterações?\n(Não: sair sem gravar as alterações da planilha.)"},
    {5010, T::Aviso, B::Ok, "O número %1 não corresponde ao tipo da conta (%2) pelo comprimento da máscara do grupo. Inverta o tipo da conta antes de alterar o número."},
    {5011, T::Aviso, B::Ok, "A conta %1 tem contas abaixo dela e não pode ser alterada para analítica."},
    {5012, T::Aviso, B::Ok, "Número de conta inválido: %1\nO número deve começar pelo dígito do grupo (1 a 9) e o grupo deve ter máscara."},
    {5050, T::Pergunta, B::SimNao,
     "O lançamento %1 foi alterado em outra janela depois de aparecer na ficha.\nGravar a ficha por cima dessas alterações?"},
    {5051, T::Aviso, B::Ok,
     "O lançamento %1 foi contabilizado ou marcado para exclusão depois de aparecer na ficha e não pode ser alterado.\nNada foi gravado: a ficha mostra o lançamento como está gravado."},
    {5052, T::Pergunta, B::SimNao, "As alterações da ficha ainda não foram gravadas.\nGravá-las antes de mostrar outro lançamento? (Não: descartá-las.)"},
    {5053, T::Aviso, B::Ok, "O lançamento não pôde ser contabilizado e por isso não foi gravado. A ficha continua com o que foi digitado."},
    {5054, T::Erro, B::Ok, "O lançamento não pôde ser gravado e nada foi alterado. A ficha continua com o que foi digitado."},
    {5060, T::Erro, B::Ok, "A cópia dos lotes falhou e nada foi gravado no mês de destino."},
    {5061, T::Aviso, B::Ok, "Nenhuma capa de lote foi encontrada para copiar."},
    {5070, T::Aviso, B::Ok, "Lançamentos não podem ser transferidos para o lote %1: os lotes acima de 990 são dos processos do sistema."},
    {5071, T::Aviso, B::Ok,
     "%1 lançamento(s) de meses fechados (%2) não foram alterados.\n\nPara alterá-los, %3."},
    {5080, T::Aviso, B::Ok, "O processamento não pode começar enquanto uma janela de edição continua aberta: %1\nFeche-a e tente de novo."},
    {5090, T::Aviso, B::Ok,
     "A máscara %1 não serve para a conta %2 já cadastrada no grupo: %3. As contas existentes não são renumeradas: a "
     "máscara não foi alterada."},
    {5091, T::Aviso, B::Ok, "Os grupos das 4 contas básicas devem ser quatro dígitos diferentes, de 1 a 9. Nada foi gravado."},
    {5100, T::Erro, B::Ok, "O arquivo %1 não pôde ser lido como modelo: está danificado ou não é um modelo deste sistema."},
    {5140, T::Aviso, B::Ok, "%1 rascunho(s) com conta que não está mais no plano de contas: esse lado aparece vazio e guarda a conta gravada até que outra conta seja digitada."},
    {5141, T::Aviso, B::Ok, "O centro %1 aparece mais de uma vez na distribuição. Exclua a linha repetida antes de confirmar."},
    {5150, T::Erro, B::Ok, "Linha %1: o lote %2 já tem lançamentos neste mês. Escolha outro lote de destino."},
    {5151, T::Erro, B::Ok, "O lote %1 foi informado em mais de uma linha. Cada linha precisa de um lote de destino próprio."},
    {5152, T::Aviso, B::Ok, "Você não tem acesso a esta função."},
    {5153, T::Aviso, B::Ok, "Não foi possível gravar o arquivo de configuração %1. O processo foi concluído, mas os valores usados não foram guardados."},
    {5160, T::Pergunta, B::SimNao, "O lote 993 deste mês já tem lançamentos. Deseja acrescentar a eles os lançamentos desta provisão?"},
    {5161, T::Informacao, B::Ok, "%1: a conta tem centros de custo e não tem o centro 00.000."},
    {5170, T::Aviso, B::Ok, "A conta %1 já foi corrigida neste mês (lote 994). Remova o lote antes de corrigi-la de novo."},
    {5171, T::Aviso, B::Ok,
     "Mês fechado na moeda %1 (%2) que a conversão alteraria (o mês ativo e os posteriores; com \"Converter saldos "
     "iniciais\", todos os meses do ano): a conversão não é permitida.\n\nPara converter: se o mês foi fechado por uma "
     "apuração do resultado, desfaça-a primeiro na moeda %1 (Processo > Apuração de resultado, aba Desapuração), retendo os lançamentos do lote 995 (após apuração) do mês quando o programa oferecer; "
     "depois abra os meses pelo cadeado do período (Seleção > Período de lançamento), com a moeda %1 escolhida "
     "(Seleção > Moeda de trabalho).\n\nNada foi convertido."},
    {5172, T::Pergunta, B::SimNao, "O mês de destino tem lotes acima de 990 (apuração, provisão, correção...), que a conversão vai excluir. Deseja continuar?"},
    {5173, T::Informacao, B::Ok, "Lançamento não convertido: a conta %1 não pode receber lançamentos na moeda de destino (inexistente, sintética, marcada para exclusão ou sem o centro de custo)."},
    {5180, T::Erro, B::Ok, "O arquivo %1 não é um arquivo de texto no padrão Windows (ANSI): tem marca de UTF-8, caracteres nulos ou acentos gravados em UTF-8.\n\nNenhuma linha foi importada."},
    {5181, T::Aviso, B::Ok, "Mês, dia ou lote deve ser um número."},
    {5182, T::Aviso, B::Ok, "Valor fora do formato esperado: use somente dígitos, com duas casas decimais após o separador."},
    {5183, T::Aviso, B::Ok, "Código de centro de custo inválido: use NN ou NN.NNN."},
    {5184, T::Aviso, B::Ok, "A soma dos valores dos centros de custo difere do valor do lançamento."},
    {5185, T::Aviso, B::Ok, "A soma dos percentuais dos centros de custo ultrapassa cem por cento."},
    {5186, T::Aviso, B::Ok, "A conta superior %1 não existe no plano nem no arquivo, ou é analítica."},
    {5187, T::Aviso, B::Ok, "Nada foi importado: a empresa ficou como estava."},
    {5188, T::Erro, B::Ok, "%1, coluna %2: o valor %3 não cabe na largura da coluna.\n\nA exportação foi interrompida e nenhum arquivo foi gravado."},
    {5190, T::Informacao, B::Ok, "Registro\tLote\tMês\tDia\tProblema encontrado na verificação da Escrituração Contábil Digital"},
    {5191, T::Aviso, B::Ok, "Foram encontrados %1 problema(s) nos lançamentos, no plano de contas, nos centros de custo e nos participantes.\n\nO arquivo da ECD não foi gerado: consulte a lista de erros."},
    {5192, T::Informacao, B::Ok, "Lado sem rateio nos centros de custo em que a conta tem saldo"},
    {5193, T::Informacao, B::Ok, "Conta superior inexistente, analítica ou marcada para exclusão"},
    {5194, T::Informacao, B::Ok, "Natureza SPED inválida ou diferente da natureza da conta superior (as naturezas se definem em Configuração > Naturezas)"},
    {5195, T::Aviso, B::Ok, "O mês de %1 não tem saldos periódicos (registro I155).\n\nO arquivo da ECD não foi gerado: inicie o período no primeiro mês com saldos."},
    {5196, T::Aviso, B::Ok, "A linha %1 do arquivo da D.R.E. não tem a forma do registro J150:\n%2\n\nO arquivo da ECD não foi gerado."},
    {5197, T::Pergunta, B::SimNao, "O arquivo segue o leiaute da ECD de 2018, que o programa do SPED Contábil para o ano de %1 recusa.\n\nDeseja gerá-lo assim mesmo?"},
    {5198, T::Aviso, B::Ok, "%1 conta(s) não existem mais no plano de contas; seus códigos da D.R.E. não foram gravados."},
    {5199, T::Informacao, B::Ok, "Conta analítica de ativo, passivo ou patrimônio líquido com menos de 4 níveis: a máscara do grupo precisa de 4 níveis ou mais"},
    {5200, T::Aviso, B::Ok, "Arquivo gerado, mas há dias em que os débitos diferem dos créditos (veja a lista de erros).\n\nO arquivo NÃO será validado pelo SPED Contábil."},
    {5210, T::Erro, B::Ok,
     "O arquivo da ECD é de outra empresa ou de outro ano (%1); a empresa ativa tem %2.\n\nO FCONT leva as contas referenciais do plano da empresa e do ano ativos: escolha a ECD desta empresa e deste ano. Nenhum arquivo foi gravado."},
    {5211, T::Erro, B::Ok,
     "Evento em 01/01 com situação especial 8 ou 9: o período da ECF terminaria no ano anterior. Corrija a data do evento."},
    {5212, T::Pergunta, B::SimNao,
     "O arquivo segue o leiaute %2 da ECF (ano-calendário de 2018), que o programa da ECF para o ano de %1 recusa. Deseja gerá-lo assim mesmo?"},
    {5213, T::Erro, B::Ok,
     "Os arquivos de origem %1 e %2 são de empresas diferentes (CNPJ do registro 0000): só se agrupam arquivos de uma mesma empresa. Nenhum arquivo foi gravado."},
    {5214, T::Aviso, B::Ok, "Foram encontrados %1 problema(s) no plano de contas e nos centros de custo.\n\nO arquivo da ECF não foi gerado: consulte a lista de erros."},
    {5215, T::Informacao, B::Ok, "Conta\t\t\t\tProblema encontrado na verificação do plano de contas da Escrituração Contábil Fiscal"},
    {5220, T::Erro, B::Ok,
     "O arquivo de destino do agrupamento não pode ser o arquivo MANAD da Folha de Pagamento nem o arquivo magnético do LEDRA:\n%1\n\nEscolha outro arquivo de destino. Nenhum arquivo foi gravado."},
    {5221, T::Informacao, B::Ok, "Lançamentos com conta fora do plano de contas: %1"},
    {5222, T::Informacao, B::Ok, "Registro\tLote\tMês\tDia\tProblema encontrado na verificação do arquivo MANAD"},
    {5223, T::Aviso, B::Ok, "Foram encontrados %1 problema(s) nos lançamentos, no plano de contas e nos centros de custo.\n\nO arquivo MANAD não foi gerado: consulte a lista de erros."},
    {5224, T::Informacao, B::Ok,
     "Natureza do MANAD ausente ou fora de 1 a 5%1 (1 ativo, 2 passivo, 3 patrimônio líquido, 4 despesa ou custo, 5 receita) (Configuração > Natureza MPS/SRP 58/2005)"},
    {5230, T::Informacao, B::Ok, "Lançamento com indicador de lado (D, C ou A) inválido; corrija-o na ficha:"},
    {5231, T::Informacao, B::Ok,
     "     O lançamento está contabilizado e não foi alterado: descontabilize-o na janela de processamento, corrija-o e contabilize-o de novo."},
    {5232, T::Informacao, B::Ok, "     A distribuição do lançamento contabilizado não foi corrigida: %1"},
    {5233, T::Informacao, B::Ok, "     A capa não foi corrigida: já existe outra capa com o mesmo mês e lote."},
    {5234, T::Informacao, B::Ok, "Banco de dados compactado: %1"},
    {5235, T::Informacao, B::Ok, "Banco de dados não compactado (%2): %1"},
    {5236, T::Informacao, B::Ok, "Capa de lote com situação, exclusão ou tipo de partida inválido (corrigido):"},
    {5237, T::Informacao, B::Ok,
     "Conta com saldos por centro de custo sem o indicador (agora S; seus valores fora dos outros centros passaram ao centro 00.000): %1"},
    {5240, T::Informacao, B::Ok,
     "Lançamentos marcados para exclusão que foram mantidos por estarem contabilizados (descontabilize-os para eliminá-los):"},
    {5241, T::Informacao, B::Ok, "     Lançamento %1, data %2, lote %3"},
    {5242, T::Erro, B::Ok, "O processo foi interrompido por um erro e desfeito: nenhum registro foi alterado."},
    {5250, T::Erro, B::Ok,
     "A conta %1 não existe no destino, mas o seu código interno já é usado por outra conta de lá.\n\nNada foi transportado."},
    {5251, T::Pergunta, B::SimNao,
     "O diário do destino neste ano e moeda tem %1 lançamento(s) contabilizado(s): os saldos deles não corresponderão ao novo plano de contas.\n\nDeseja substituir o plano de contas assim mesmo?"},
    {5252, T::Informacao, B::Ok, "Fonte %1, lançamento %2: a conta de código interno %3 não existe no plano de contas da fonte."},
    {5253, T::Informacao, B::Ok, "%1 excluído do destino: a conta %2 não existe no plano de contas agrupado."},
    {5254, T::Erro, B::Ok,
     "O diário da empresa %1 ainda está no formato antigo (distribuições em percentuais). Abra essa empresa uma vez para "
     "convertê-lo e repita o agrupamento.\n\nNada foi alterado no destino."},
    {5255, T::Erro, B::Ok,
     "%1 lançamento(s) das empresas de origem usam contas que não existem no plano de contas da sua empresa (veja a lista de "
     "informações).\n\nO agrupamento foi interrompido: nada foi alterado no destino."},
    {5256, T::Erro, B::Ok, "O processo foi interrompido por um erro: nada foi alterado no destino."},
    {5257, T::Erro, B::Ok,
     "Não há espaço livre suficiente no disco da empresa destino: são necessários cerca de %1 MB e há %2 MB livres.\n\n"
     "Nada foi alterado no destino."},
    {5280, T::Informacao, B::Ok,
     "O Ledra é iniciado pelo lançador ledra-launcher, que prepara o arquivo EmUso.Txt com a pasta de dados e o usuário. "
     "Veja no README como iniciá-lo."},
    {5290, T::Informacao, B::Ok, "Aguardando a empresa: %1 está executando um processo nela. Tecle Esc para desistir."},
    {5291, T::Informacao, B::Ok, "%1 (usuário %2, estação %3)"},
    {5292, T::Informacao, B::Ok, "outra estação"},
    {5293, T::Aviso, B::Ok, "A empresa está ocupada: %1 está executando um processo nela. Tente novamente quando ele "
        "terminar. Nada foi gravado."},
    {5294, T::Aviso, B::Ok, "Processo cancelado enquanto aguardava a empresa. Nada foi gravado."},
    {5295, T::Aviso, B::Ok, "A empresa está em uso por outra estação e não pôde ser gravada agora. Nada foi salvo; "
        "tente novamente em instantes."},
    {5296, T::Erro, B::Ok, "Uma gravação nos arquivos da empresa foi interrompida quando a pasta de dados era %1 "
        "(arquivo %2). Abra o sistema uma vez com essa pasta de dados para concluir a gravação interrompida. "
        "A empresa não foi aberta e nada foi alterado."},
    {5297, T::Erro, B::Ok, "%1 não é uma pasta de dados do sistema (não existe, não é uma pasta ou não contém os "
        "dados). Verifique a pasta informada ao iniciar o programa. O programa será encerrado."},
    {5300, T::Informacao, B::Ok, "Aguardando para gravar: outra estação está lendo os dados da empresa. A gravação "
        "continua assim que ela terminar. Tecle Esc para desistir."},
    {5310, T::Informacao, B::Ok, "A Demonstração do Resultado está marcada, mas o último mês do período não tem a apuração do "
        "resultado (lote 992)"},
    {5311, T::Aviso, B::Ok, "O arquivo da ECD não foi gerado: campos que o leiaute exige estão vazios.\n\n%1"},
    {5312, T::Aviso, B::Ok, "O \"Indicador de Existência de NIRE\" (aba Ad. 1) diz \"%1\", mas o NIRE da aba I030 %2.\n\n"
        "O arquivo da ECD não foi gerado: corrija um dos dois."},
    {5313, T::Informacao, B::Ok,
     "Participante sem data inicial do relacionamento (registro 0180): preencha o campo \"Data inicial\" do cadastro "
     "de participantes (Configuração > Participantes)"},
    {5314, T::Informacao, B::Ok, "Aba %1: \"%2\""},
    {5315, T::Aviso, B::Ok, "Arquivo: %1\r\nNão foi possível gravá-lo (disco cheio ou sem permissão de escrita)."},
    {5316, T::Erro, B::Ok,
     "O arquivo de origem está incompleto ou danificado:\n%1\n\nUm arquivo da ECD tem o registro 0000 com o seu período, "
     "os encerramentos dos blocos (0990, I990, J990 e 9990) e, na última linha, o registro 9999 com o total de linhas. "
     "Nenhum arquivo foi gravado."},
    {5317, T::Erro, B::Ok,
     "O arquivo de origem não é uma Escrituração Contábil Digital (ECD):\n%1\n\nSó se agrupam arquivos da ECD. "
     "Nenhum arquivo foi gravado."},
    {5318, T::Erro, B::Ok,
     "O período do arquivo de origem começa em %2, mas deveria começar em %3, dia seguinte ao fim do arquivo de origem "
     "anterior:\n%1\n\nOs arquivos a agrupar devem ser de períodos consecutivos, sem intervalo entre eles, informados em "
     "ordem de data. Nenhum arquivo foi gravado."},
    {5319, T::Erro, B::Ok,
     "O arquivo MANAD da Folha de Pagamento está incompleto ou danificado:\n%1\n\nO arquivo deve ter as linhas terminadas "
     "por CR LF (ou LF), os registros K001 e K990 e, na última linha, o registro 9999 com o total de linhas. O agrupamento "
     "não foi feito."},
    {5320, T::Aviso, B::Ok, "O arquivo %1 foi alterado enquanto era importado.\n\nNada foi importado: a empresa ficou como "
        "estava. Importe-o de novo quando ninguém mais o estiver gravando."},
    {5321, T::Aviso, B::Ok, "A conta de resultado tem centros de custo, mas a conta sintética %1, acima dela, não tem o "
        "centro 00.000. Execute a somatória das contas sintéticas antes da apuração."},
    {5340, T::Informacao, B::Ok, "     Passou ao centro de custo 00.000 o que a conta tinha fora dos outros centros: %1."},
    {5341, T::Informacao, B::Ok,
     "     %1 lado(s) de lançamento da conta sem distribuição passaram a ser distribuídos ao centro 00.000 com o seu valor."},
    {5342, T::Informacao, B::Ok, "Conta %1: centro de custo %2 incluído no destino com saldo inicial %3."},
    {5343, T::Informacao, B::Ok,
     "     A distribuição do lançamento contabilizado não foi corrigida: as linhas dos centros foram alteradas depois da "
     "contabilização, e descontabilizá-lo deixaria os saldos dos centros diferentes dos da conta. Recupere os saldos na "
     "janela de processamento."},
    {5344, T::Informacao, B::Ok, "Lançamento contabilizado com %1 (não corrigido):"},
    {5345, T::Aviso, B::Ok,
     "A somatória das contas sintéticas está pendente: execute-a antes de diagnosticar o banco de dados."},
    {5350, T::Informacao, B::Ok, "O sistema não possui arquivo de ajuda."},
    {5351, T::Informacao, B::Ok, "Soma das contas sintéticas concluída."},
    {5355, T::Aviso, B::Ok, "Informe o arquivo texto a importar."},
    {5360, T::Aviso, B::Ok,
     "A data de encerramento do exercício social da aba I030 (%1) está no período do arquivo, mas nenhuma apuração do "
     "resultado (lote 992) do período tem essa data. Apurações do período: %2.\n\nO arquivo da ECD não foi gerado. "
     "Contabilize os lotes do período e faça a apuração do resultado dessa data pela janela de apuração (Processo > "
     "Apuração de resultado). Se o resultado foi encerrado por lançamentos num lote comum, exclua esses lançamentos "
     "antes: com eles as contas de resultado ficam zeradas e a janela de apuração nada encontra a apurar (\"Zero\"). "
     "Pelo mesmo motivo, se nada foi lançado nas contas de resultado depois da última apuração do período, elas estão "
     "zeradas dessa apuração até %1 e a janela de apuração nada encontra a apurar nessa data: desfaça então a última "
     "apuração (Processo > Apuração de resultado, aba Desapuração), retendo os lançamentos do lote 995 (após apuração) do mês quando o programa oferecer, e apure o resultado em %1, que leva também o que "
     "ela apurava. Corrija a data da aba I030 somente se ela estiver errada."},
    {5361, T::Aviso, B::Ok,
     "O livro escolhido (%1) não combina com o \"Indicador Tipo de ECD\" da aba Ad. 1 (%2): a escrituração \"S. "
     "Escrituração SCP\" exige \"2 = ECD da SCP\", e \"2 = ECD da SCP\" só vale para a escrituração SCP.\n\nO arquivo da "
     "ECD não foi gerado."},
    {5362, T::Aviso, B::Ok, "O campo \"%1\" aceita somente um código de %2 dígitos, ou fica vazio."},
    {5365, T::Erro, B::Ok,
     "O arquivo de origem não é um texto no conjunto de caracteres ISO-8859-1 (Latin-1), o que o leiaute da ECD "
     "exige:\n%1\n\n%2\n\nNenhum arquivo foi gravado."},
    {5366, T::Erro, B::Ok,
     "O período do arquivo de origem (%2) não está no ano civil de %3, em que começa o primeiro arquivo:\n%1\n\n"
     "Uma ECD abrange no máximo um ano civil: agrupe apenas arquivos do mesmo ano. Nenhum arquivo foi gravado."},
    {5367, T::Erro, B::Ok,
     "O arquivo de destino é o arquivo de origem %2:\n%1\n\nInforme outro nome para o arquivo agrupado. Nenhum "
     "arquivo foi lido ou gravado."},
    {5370, T::Aviso, B::Ok, "Valor \"%1\" fora do formato aceito: %2. Nenhum dígito é desprezado: corrija o valor no "
        "arquivo."},
    {5371, T::Aviso, B::Ok, "Valor acima do limite de %1 (sem contar o sinal): um valor maior não é guardado exato ao "
        "centavo."},
    {5376, T::Aviso, B::Ok, "A somatória das contas sintéticas está pendente: execute-a antes de apurar o "
        "resultado com centros de custo."},
    {5390, T::Informacao, B::Ok,
     "Conta sintética com saldos por centro de custo sem o indicador (linhas excluídas: a somatória das contas "
     "sintéticas refaz os centros dela a partir das contas abaixo): %1"},
    {5391, T::Informacao, B::Ok, "Lançamento contabilizado cuja distribuição por centro de custo não foi conciliada:"},
    {5392, T::Informacao, B::Ok,
     "     %1 lado(s) de lançamento em rascunho ou padronizado da conta sem distribuição passaram a ser distribuídos ao "
     "centro 00.000 com o seu valor."},
    {5395, T::Aviso, B::Ok, "Processo cancelado enquanto aguardava para gravar: a última parte do processo não foi "
        "gravada. O que o processo gravou antes dela continua gravado."},
    {5396, T::Informacao, B::Ok, "Aguardando para gravar: outra estação está lendo os dados da empresa. A gravação "
        "continua assim que ela terminar."},
    {5400, T::Aviso, B::Ok, "Grupo de Contas: informe a conta %1."},
    {5410, T::Aviso, B::Ok,
     "O sistema não mantém saldos em moeda funcional. Com a \"Identificação de Moeda Funcional\" igual a \"Sim\", o "
     "leiaute exige o registro I020 e os saldos em moeda funcional nos registros I155 e I355, que o sistema não tem "
     "como informar.\n\nO arquivo da ECD não foi gerado. Se a escrituração é mantida em reais, responda \"Não\" a "
     "essa pergunta."},
    {5411, T::Aviso, B::Ok,
     "O arquivo da ECD não foi gerado: o CPF ou CNPJ destes campos não é aceito pela Receita Federal (um CPF tem 11 "
     "dígitos e um CNPJ 14, com os dígitos verificadores corretos e sem repetir um só dígito).\n\n%1"},
    {5415, T::Aviso, B::Ok, "O arquivo da ECF não foi gerado: campos que o leiaute exige estão vazios.\n\n%1"},
    {5416, T::Aviso, B::Ok,
     "O arquivo da ECF não foi gerado: o CPF ou CNPJ destes campos não é aceito pela Receita Federal.\n\n%1\n\n"
     "Um CPF tem 11 dígitos e um CNPJ 14, com os dígitos verificadores corretos e não todos iguais."},
    {5417, T::Erro, B::Ok,
     "O arquivo de origem não é da mesma escrituração que o primeiro arquivo de origem:\n%1\n\n%2\n\nSó se "
     "agrupam arquivos do mesmo livro: a mesma forma de escrituração (registro I010) e o mesmo tipo de ECD e "
     "identificação da SCP (registro 0000). Nenhum arquivo foi gravado."},
    {5420, T::Informacao, B::Ok, "Lote %1, capa do dia %2 sem cotação nem em dia anterior: o lote aguardava %3 na "
        "origem e ficou sem valor de controle na moeda de destino."},
    {5430, T::Informacao, B::Ok,
     "Conta %1: o centro de custo %2 não tem saldos neste ano e manteve no destino o saldo inicial %3 que já tinha; o "
     "centro 00.000 do destino recebeu o saldo da conta menos esse valor (um centro excluído neste ano tem o seu saldo "
     "no centro 00.000 deste ano)."},
    {5431, T::Informacao, B::Ok,
     "     O centro de custo %1 manteve também a previsão de janeiro %2; o centro 00.000 do destino recebeu a previsão "
     "da conta menos esse valor."},
    {5432, T::Informacao, B::Ok,
     "Conta com saldos por centro de custo sem o indicador (agora S; os saldos dos seus centros já somavam os da conta "
     "e nenhum saldo passou ao centro 00.000): %1"},
    {5433, T::Aviso, B::Ok, "A empresa está em uso por outra estação e a última parte do processo não pôde ser gravada "
        "agora: ela não foi salva. O que o processo gravou antes dela continua gravado (%1 lançamentos); tente "
        "novamente em instantes para concluir o restante."},
    {5450, T::Pergunta, B::SimNao,
     "A máscara %1 tem %2 nível(is), e o arquivo da escrituração contábil digital (ECD) exige pelo menos 4 níveis nas "
     "contas analíticas de ativo, passivo e patrimônio líquido, que o grupo %3 recebe. Depois que as contas forem "
     "cadastradas, a máscara não poderá mais ganhar níveis: as contas analíticas passariam a sintéticas.\n\nGravar a "
     "máscara assim mesmo?"},
    {5470, T::Aviso, B::Ok,
     "O arquivo da ECD não foi gerado: estes campos não estão na forma que o leiaute exige (entre parênteses, o que "
     "está preenchido; depois, a forma exigida).\n\n%1"},
    {5471, T::Aviso, B::Ok,
     "O arquivo da ECF não foi gerado: estes campos não estão na forma que o leiaute exige (entre parênteses, o que "
     "está preenchido; depois, a forma exigida).\n\n%1"},
    {5475, T::Aviso, B::Ok,
     "Os períodos trimestrais %1 não têm apuração do resultado (lote 992) no seu último mês, e contas de resultado têm "
     "saldo no fim desse mês: o registro K355 desses períodos sairia com zero e o resultado deles seria declarado no "
     "trimestre de uma apuração posterior.\n\nO arquivo da ECF não foi gerado. Se a empresa apura o IRPJ anualmente, "
     "escolha \"A = Anual\" em \"Período de Apuração do IRPJ\" (aba 0010). Se apura trimestralmente: desfaça todas as "
     "apurações do ano, da última para a primeira (apurações do ano: %2), pela janela de apuração (Processo > Apuração "
     "de resultado, aba Desapuração), retendo os lançamentos do lote 995 (após apuração) dos seus meses quando o programa oferecer, pois o cadeado não abre um mês fechado com apuração nele ou antes "
     "dele; abra os meses pelo cadeado do período (Seleção > Período de lançamento) e apure o resultado no último dia "
     "de cada trimestre (31/03, 30/06, 30/09 e 31/12) pela janela de apuração (Processo > Apuração de resultado): a "
     "apuração de um mês retido traz de volta os lançamentos retidos dele; os de um mês retido que não fecha "
     "trimestre voltam pelo botão \"Desistir da apuração retida\" da mesma janela, com esse mês escolhido, antes da "
     "apuração do trimestre."},
    {5476, T::Aviso, B::Ok,
     "O período anual %1 não tem apuração do resultado (lote 992) em dezembro, e contas de resultado têm saldo em "
     "31/12: o registro K355 sairia com zero.\n\nO arquivo da ECF não foi gerado. Contabilize os lotes do ano e "
     "apure o resultado de 31/12 pela janela de apuração (Processo > Apuração de resultado)."},
    {5480, T::Informacao, B::Ok,
     "Lote %1: débito e crédito iguais na origem, com lançamentos em dias de cotações diferentes, ficaram "
     "diferentes na moeda de destino; o lote foi fechado com a diferença:"},
    {5481, T::Informacao, B::Ok,
     "Débito convertido %1, crédito convertido %2: diferença de %3 lançada no maior lançamento a crédito."},
    {5482, T::Informacao, B::Ok,
     "Débito convertido %1, crédito convertido %2: diferença de %3 lançada no maior lançamento a débito."},
    {5483, T::Aviso, B::Ok, "A apuração não foi feita: os centros de custo da conta %1 não somam o que a conta tem.\n\n%2"},
    {5490, T::Aviso, B::Ok,
     "A somatória das contas sintéticas deste ano está pendente: os saldos finais das contas sintéticas não estão "
     "atualizados. Execute a somatória (Edição > Plano de contas, ferramenta Soma sintética, com o plano aberto em "
     "Editar) antes de transportar os saldos.\n\nNada foi transportado."},
    {5491, T::Informacao, B::Ok,
     "Conta %1: natureza %2 neste ano e %3 no destino. O saldo final foi transportado com o sinal invertido, que é o "
     "mesmo saldo na natureza do destino; assim também os saldos dos seus centros de custo e a previsão de janeiro."},
    {5492, T::Informacao, B::Ok,
     "Conta %1: incluída no destino com o código interno %2, pois lá o código interno que ela tem neste ano é o da "
     "conta %3."},
    {5493, T::Informacao, B::Ok,
     "Conta %1, %2: os saldos dos centros de custo não somam o valor da conta (%3). A próxima somatória das contas "
     "sintéticas (Edição > Plano de contas, ferramenta Soma sintética, com o plano aberto em Editar) dará à conta, e "
     "com ela às contas acima, o valor dos centros. Nada foi corrigido: confira os valores e corrija o que estiver "
     "errado antes da somatória."},
    {5494, T::Informacao, B::Ok,
     "A verificação foi interrompida por um erro e desfeita: as correções relatadas acima não foram gravadas."},
    {5495, T::Informacao, B::Ok,
     "Conta %1: natureza %2 na origem e %3 no destino. O saldo inicial e as previsões foram levados com o sinal "
     "invertido, que é o mesmo saldo na natureza do destino; assim também os dos seus centros de custo."},
    {5510, T::Informacao, B::Ok, "Conta sem descrição, que o arquivo exige: preencha-a em Edição > Plano de contas"},
    {5511, T::Informacao, B::Ok, "Centro de custo sem descrição, que o arquivo exige: preencha-o em Edição > Centros de custo"},
    {5512, T::Aviso, B::Ok,
     "Os arquivos da IN 86 não foram gerados: estas contas e centros de custo não têm descrição, que o arquivo exige. "
     "Preencha a descrição das contas em Edição > Plano de contas e a dos centros em Edição > Centros de custo.\n\n%1"},
    {5513, T::Informacao, B::Ok, "Participante %1, campo \"%2\" do cadastro de participantes (Configuração > Participantes): %3"},
    {5514, T::Aviso, B::Ok,
     "A somatória das contas sintéticas deste ano está pendente: os saldos das contas sintéticas, que %1 leva, não "
     "estão atualizados. Execute a somatória (Edição > Plano de contas, ferramenta Soma sintética, com o plano aberto "
     "em Editar) antes de gerar o arquivo.\n\nNenhum arquivo foi gerado."},
    {5515, T::Informacao, B::Ok, "Campo vazio, que o arquivo exige: %1"},
    {5516, T::Informacao, B::Ok, "Campo que o arquivo não aceita como está: %1"},
    {5520, T::Aviso, B::Ok,
     "Os saldos iniciais não podem ser convertidos: não há cotação da moeda %1 em %2 nem em data anterior (eles são "
     "convertidos pela cotação de 1º de janeiro ou, sem ela, pela última cotação anterior).\n\nNada foi convertido. "
     "Inclua a cotação ou desmarque \"Converter saldos iniciais\" e execute de novo."},
    {5525, T::Informacao, B::Ok,
     "Saldo inicial: a conta tem %1, e os seus centros de custo somam %2.\n\nA somatória das contas sintéticas leva à "
     "conta o saldo inicial dos seus centros: confira-os e execute a somatória (Edição > Plano de contas, ferramenta "
     "Soma sintética, com o plano aberto em Editar); depois apure de novo."},
    {5526, T::Informacao, B::Ok,
     "Débitos de %1: a conta tem %2, e os seus centros de custo somam %3.\n\nOs saldos gravados do mês não conferem "
     "com os lançamentos, e a somatória das contas sintéticas não os acerta: recupere os saldos e contabilize o ano de "
     "novo (Processo > Processar lançamentos, \"Recuperar saldos\" e depois \"Contabilizar\", com o período do ano); "
     "depois apure de novo.\n\nA recuperação não se faz com mês fechado no ano: abra antes os meses fechados pelo "
     "cadeado do período (Seleção > Período de lançamento); se uma apuração do resultado fechou algum, desfaça "
     "primeiro as apurações do ano, da última para a primeira (Processo > Apuração de resultado, aba Desapuração), retendo os lançamentos do lote 995 (após apuração) dos seus meses quando o programa oferecer, "
     "pois o cadeado não abre um mês fechado com apuração nele ou antes dele, e refaça-as depois: cada uma traz de "
     "volta os lançamentos retidos do seu mês."},
    {5527, T::Informacao, B::Ok,
     "Créditos de %1: a conta tem %2, e os seus centros de custo somam %3.\n\nOs saldos gravados do mês não conferem "
     "com os lançamentos, e a somatória das contas sintéticas não os acerta: recupere os saldos e contabilize o ano de "
     "novo (Processo > Processar lançamentos, \"Recuperar saldos\" e depois \"Contabilizar\", com o período do ano); "
     "depois apure de novo.\n\nA recuperação não se faz com mês fechado no ano: abra antes os meses fechados pelo "
     "cadeado do período (Seleção > Período de lançamento); se uma apuração do resultado fechou algum, desfaça "
     "primeiro as apurações do ano, da última para a primeira (Processo > Apuração de resultado, aba Desapuração), retendo os lançamentos do lote 995 (após apuração) dos seus meses quando o programa oferecer, "
     "pois o cadeado não abre um mês fechado com apuração nele ou antes dele, e refaça-as depois: cada uma traz de "
     "volta os lançamentos retidos do seu mês."},
    {5528, T::Aviso, B::Ok,
     "Os lançamentos foram reposicionados, mas o lote %1 não tinha, dentro do limite de registros, um ponto em que os "
     "débitos igualassem os créditos: foi dividido pela quantidade de registros, e ficaram com débito diferente do "
     "crédito os lotes %2.\n\nConfira-os e acerte-os pela capa de lote."},
    {5529, T::Informacao, B::Ok,
     "Conta %1, %2: os saldos dos centros de custo não somam o valor da conta (%3). A somatória das contas sintéticas "
     "não acerta os débitos e créditos de um mês: ela leva às contas acima os da própria conta, e os centros ficam "
     "como estão. Nada foi corrigido: recupere os saldos e contabilize o ano de novo (Processo > Processar "
     "lançamentos, \"Recuperar saldos\" e depois \"Contabilizar\", com o período do ano). A recuperação não se faz com "
     "mês fechado no ano: abra antes os meses fechados pelo cadeado do período (Seleção > Período de lançamento); se "
     "uma apuração do resultado fechou algum, desfaça primeiro as apurações do ano, da última para a primeira "
     "(Processo > Apuração de resultado, aba Desapuração), retendo os lançamentos do lote 995 (após apuração) dos seus meses quando o programa oferecer, pois o cadeado não abre um mês fechado com "
     "apuração nele ou antes dele, e refaça-as depois: cada uma traz de volta os lançamentos retidos do seu mês."},
    {5530, T::Aviso, B::Ok,
     "Mês fechado no ano %1 (%2): o transporte não é permitido, pois reescreveria os saldos iniciais desse ano e, com "
     "eles, os saldos dos meses fechados.\n\nPara transportar os saldos: se o mês foi fechado por uma apuração do "
     "resultado, desfaça-a primeiro no ano %1 (Processo > Apuração de resultado, aba Desapuração), retendo os lançamentos do lote 995 (após apuração) do mês quando o programa oferecer; depois abra os "
     "meses pelo cadeado do período (Seleção > Período de lançamento), com o ano %1 marcado.\n\nNada foi transportado."},
    {5531, T::Informacao, B::Ok,
     "Conta %1: não existe neste ano e manteve no destino o saldo inicial %2 que já tinha, que não veio deste ano. "
     "Confira se ele deve ficar lá; se não, corrija-o no destino."},
    {5532, T::Informacao, B::Ok, "     A conta manteve também a previsão de janeiro %1, que não veio deste ano."},
    {5533, T::Aviso, B::Ok,
     "Mês fechado na empresa %1, ano %2 (%3): o agrupamento não é permitido, pois refaria o plano de contas e os "
     "lançamentos desse ano e, com eles, os saldos dos meses fechados.\n\nPara agrupar: se o mês foi fechado por uma "
     "apuração do resultado, desfaça-a primeiro na empresa %1 (Processo > Apuração de resultado, aba Desapuração), retendo os lançamentos do lote 995 (após apuração) do mês quando o programa oferecer; "
     "depois abra os meses pelo cadeado do período (Seleção > Período de lançamento), com a empresa %1 e o ano %2 "
     "selecionados.\n\nNada foi agrupado."},
    {5534, T::Aviso, B::Ok,
     "Mês fechado na empresa %1, ano %2 (%3): a cópia do plano de contas não é permitida, pois substituiria o plano "
     "desse ano e, com ele, os saldos dos meses fechados.\n\nPara copiar o plano: se o mês foi fechado por uma "
     "apuração do resultado, desfaça-a primeiro na empresa %1 (Processo > Apuração de resultado, aba Desapuração), retendo os lançamentos do lote 995 (após apuração) do mês quando o programa oferecer; "
     "depois abra os meses pelo cadeado do período (Seleção > Período de lançamento), com a empresa %1 e o ano %2 "
     "selecionados.\n\nNada foi copiado."},
    {5535, T::Aviso, B::Ok,
     "A somatória das contas sintéticas da empresa %1 em %2 está pendente: os saldos das suas contas sintéticas não "
     "estão atualizados e seriam somados assim no grupo. Abra a empresa %1 em %2 e execute a somatória (Edição > Plano "
     "de contas, ferramenta Soma sintética, com o plano aberto em Editar) antes de agrupar as empresas.\n\nNada foi "
     "agrupado."},
    {5536, T::Aviso, B::Ok,
     "A somatória das contas sintéticas da empresa %1 em %2 está pendente: os saldos das contas sintéticas não estão "
     "atualizados e seriam copiados assim. Execute a somatória (Edição > Plano de contas, ferramenta Soma sintética, "
     "com o plano aberto em Editar) antes de copiar o plano com valores, ou marque as opções que zeram os movimentos, "
     "os valores previstos e os saldos iniciais.\n\nNada foi copiado."},
    {5545, T::Aviso, B::Ok,
     "O lançamento %1 está contabilizado e não foi marcado para exclusão. Para excluí-lo, desfaça antes a sua "
     "contabilização."},
    {5546, T::Aviso, B::Ok,
     "%1 dos lançamentos selecionados estão contabilizados e não foram marcados para exclusão. Para excluí-los, "
     "desfaça antes a sua contabilização."},
    {5560, T::Aviso, B::Ok,
     "O código %1 não está na tabela de %2. Escolha-o na tabela: F3, ou o botão ao lado da caixa."},
    {5565, T::Aviso, B::Ok,
     "%1\n\nEsta escrituração é substituta (\"Indicador de Finalidade\" = \"1 = Substituta\"): ela só é aceita com "
     "o Termo de Verificação para Fins de Substituição (registro J801), que este programa não grava. Inclua o termo "
     "no programa validador do SPED Contábil (PVA) antes de assinar e transmitir o arquivo."},
    {5566, T::Aviso, B::Ok,
     "Arquivo gerado, mas %1 conta(s) analítica(s) das naturezas 01 a 04, com saldo ou movimento no ano, não têm "
     "conta referencial e ficaram sem o mapeamento (registro J051) que a ECF exige para elas: veja a lista de "
     "erros.\n\nRelacione-as em Ferramentas > Plano referencial e gere o arquivo de novo, ou faça o mapeamento no "
     "programa da ECF antes de transmitir o arquivo."},
    {5567, T::Informacao, B::Ok,
     "%1 (natureza %2): conta analítica sem conta referencial, que a ECF exige no mapeamento (registro J051); "
     "relacione-a em Ferramentas > Plano referencial"},
    {5570, T::Aviso, B::Ok,
     "Os lançamentos foram reposicionados. O lote %1 foi dividido nos pontos em que os débitos igualavam os "
     "créditos, mas ele próprio já tinha débito diferente do crédito: essa diferença ficou no último lote, %2.\n\n"
     "Confira-o e acerte-o pela capa de lote."},
    {5571, T::Aviso, B::Ok,
     "Os lançamentos foram reposicionados, mas o lote %1, que já tinha débito diferente do crédito, também não tinha, "
     "dentro do limite de registros, um ponto em que os débitos igualassem os créditos: foi dividido pela quantidade "
     "de registros, e ficaram com débito diferente do crédito os lotes %2.\n\nConfira-os e acerte-os pela capa de "
     "lote."},
    {5572, T::Informacao, B::Ok,
     "Lote %1: débito e crédito iguais na origem ficaram diferentes na moeda de destino, pois os lançamentos de um "
     "dos lados se converteram em zero ou em poucos centavos e não puderam receber o arredondamento desse lado; o "
     "lote foi fechado com a diferença:"},
    {5573, T::Informacao, B::Ok,
     "Débito convertido %1, crédito convertido %2: diferença de %3 tirada do maior lançamento a débito, que ficou em "
     "0,00 e não foi gravado."},
    {5574, T::Informacao, B::Ok,
     "Débito convertido %1, crédito convertido %2: diferença de %3 tirada do maior lançamento a crédito, que ficou em "
     "0,00 e não foi gravado."},
    {5575, T::Informacao, B::Ok,
     "Lote %1: débito e crédito iguais na origem ficaram diferentes na moeda de destino, e nenhum lançamento do lote "
     "pode receber a diferença sem ficar abaixo de zero; o lote ficou aberto:"},
    {5576, T::Informacao, B::Ok, "Débito convertido %1, crédito convertido %2: diferença de %3."},
    {5577, T::Informacao, B::Ok,
     "Lote %1: nenhum lançamento do lote ficou na moeda de destino; a sua capa foi mantida."},
    {5580, T::Informacao, B::Ok,
     "Conta %1: não existe neste ano e manteve no destino a previsão de janeiro %2 que já tinha, que não veio deste "
     "ano. Confira se ela deve ficar lá; se não, corrija-a no destino."},
    {5590, T::Pergunta, B::SimNaoCancelar,
     "As alterações da ficha ainda não foram gravadas.\nGravá-las antes de fechar? (Não: descartá-las.)"},
    {5595, T::Aviso, B::Ok,
     "CEP não aceito: \"%1\". Digite os seus 8 dígitos, com ou sem o hífen (36010-010); um código postal com "
     "letras, de até 8 caracteres, só de um participante de outro país (\"Código do País\" que não o 01058 do "
     "Brasil); o campo ficou como estava."},
    {5620, T::Aviso, B::Ok,
     "A apuração do resultado de %1 não pode ser feita: %2.\n\nA apuração pede aberto o seu mês e cada mês "
     "seguinte do ano. Para fazê-la, %3."},
    {5621, T::Aviso, B::Ok, "Não há apuração do resultado em %1 para desfazer.%2"},
    {5630, T::Aviso, B::Ok,
     "A apuração do resultado em %1 não pode ser feita: %2 (%3).\n\nA apuração leva o saldo que as contas têm no "
     "fim do mês. Faça-a no último dia do mês, ou mova esses lançamentos para uma data até %1 ou para outro mês."},
    {5640, T::Informacao, B::Ok, "Conta %1 (reduzido %2): não existe na origem; no destino passou a zero (tinha %3)."},
    {5641, T::Informacao, B::Ok,
     "Conta %1, centro de custo %2: não existe nessa conta na origem; no destino passou a zero (tinha %3)."},
    {5642, T::Aviso, B::Ok,
     "O lote 998 de %1 já tem os lançamentos de uma conversão monetária: uma nova conversão dividiria outra vez os "
     "saldos já convertidos. Remova esse lote (aba Remoção) antes de converter de novo."},
    {5660, T::Pergunta, B::SimNaoCancelar, "O arquivo %1 foi alterado. Deseja salvar as alterações?"},
    {5661, T::Aviso, B::Ok,
     "As configurações não foram gravadas: estes textos têm caracteres que o arquivo de configurações não guarda "
     "(como emojis), que ele gravaria como \"?\". Digite-os sem esses caracteres.\n\n%1"},
    {5680, T::Aviso, B::Ok,
     "Outra estação está gravando nesta empresa e o lançamento não pôde ser gravado agora; nada foi alterado. A "
     "ficha continua com o que foi digitado: confirme de novo em instantes."},
    {5695, T::Aviso, B::Ok,
     "O texto de \"%1\" não foi aceito: tem o caractere \"%2\", que o arquivo de configurações não guarda (ele o "
     "gravaria como \"?\"). Nada foi gravado; digite-o sem esse caractere."},
    {5696, T::Aviso, B::Ok,
     "O processo foi concluído, mas os valores usados não foram guardados no arquivo de configuração %1: o texto "
     "\"%2\" tem o caractere \"%3\", que esse arquivo não guarda (ele o gravaria como \"?\")."},
    {5697, T::Aviso, B::Ok,
     "O modelo %1 não pode ser o padrão: o seu caminho tem o caractere \"%2\", que o arquivo de preferências não "
     "guarda (ele o gravaria como \"?\"). Renomeie o arquivo ou a pasta sem esse caractere."},
    {5706, T::Aviso, B::Ok, "%1\n\n%2"},
    {5710, T::Informacao, B::Ok,
     "Conta %1, centro de custo %2: não existia nessa conta no destino; foi incluído nela e convertido."},
    {5711, T::Informacao, B::Ok,
     "Conta %1: tem centros de custo na origem e não os tinha no destino; no destino passou a tê-los, e o que ela "
     "tinha ali além do que a conversão traz (as previsões dos outros meses e, sem a conversão dos saldos iniciais, "
     "o saldo inicial) ficou no centro 00.000."},
    {5720, T::Aviso, B::Ok,
     "O lançamento %1 foi alterado em outra janela ou estação depois de aparecer na grade.\nNada foi gravado: a "
     "linha mostra o lançamento como está gravado."},
    {5736, T::Aviso, B::Ok,
     "A apuração do resultado de %1 não pode ser desfeita com essa faixa de contas: ela tem lançamentos (lote 992) em "
     "contas fora da faixa, que a desapuração deixaria, e desfeita só em parte ela continuaria a valer como inteira "
     "para o cadeado e para os processos seguintes.\n\nOs lançamentos dessa apuração vão da conta %2 à conta %3: "
     "informe em Grupo de Contas Inicial %2 e Final %3 e execute de novo. Nada foi desfeito."},
    {5746, T::Informacao, B::Ok, "Conversão de moeda: contas e centros de custo convertidos com ajustes no destino"},
    {5747, T::Informacao, B::Ok,
     "Conta %1: não tem centros de custo na origem e os tinha no destino; no destino deixou de tê-los, e as suas "
     "linhas de centro de custo foram excluídas (a conta ficou com os seus próprios saldos e previsões)."},
    {5748, T::Informacao, B::Ok,
     "Conversão de moeda: contas com descrição diferente da origem (o destino ficou com a sua)"},
    {5749, T::Informacao, B::Ok, "Conta %1: na origem \"%2\"; no destino \"%3\"."},
    {5770, T::Informacao, B::Ok, "Aguardando para gravar: outra estação está lendo os dados da empresa. A gravação "
        "continua assim que ela terminar. Cancelar desiste dela: nada é gravado e a janela fica com o que foi "
        "digitado."},
    {5771, T::Aviso, B::Ok, "A cópia dos livros da empresa (%1), que o processo lê no lugar deles, não coube na pasta "
        "temporária do sistema (%2). Nada foi gerado.\n\nLibere espaço nessa pasta, ou indique na variável TMPDIR "
        "uma pasta com mais espaço, e execute de novo."},
    {5777, T::Aviso, B::Ok,
     "A capa do lote %1 foi marcada para exclusão depois que a ficha foi aberta, e o lançamento não foi gravado. "
     "A ficha continua com o que foi digitado."},
    {5780, T::Informacao, B::Ok,
     "Os grupos da empresa (Configuração > Diretivas e restrições, aba Restrições, %1) não conferem com a raiz %2 \"%3\" do plano, que é de patrimônio líquido: nada foi proposto no grupo %2."},
    {5781, T::Informacao, B::Ok,
     "Conta %1 de resultado (natureza 04) com saldo de %2 no fim do dia da apuração, sem lançamento nela (lote 992). Se a conta é patrimonial, corrija sua natureza em Configuração > Naturezas; se é de resultado, inclua-a no Grupo de Contas (Inicial e Final) da apuração desse dia, em Processo > Apuração de resultado."},
    {5782, T::Aviso, B::Ok, "Arquivo gerado, mas %1 (veja a lista de erros).\n\nO arquivo NÃO será validado pelo SPED Contábil."},
    {5801, T::Aviso, B::Ok, "Nenhum lançamento marcado para exclusão em %1: nada foi eliminado."},
    {5810, T::Informacao, B::Ok,
     "Conta %1 recebe o resultado da apuração de %2 e está declarada de resultado (natureza 04): fica com saldo de %3 no fim do dia. Se é de patrimônio líquido, declare-a 03 em Configuração > Naturezas; se não, escolha como destino da apuração uma conta de patrimônio líquido (Processo > Apuração de resultado)."},
    {5811, T::Informacao, B::Ok,
     "Conta %1 de resultado (natureza 04), dentro do Grupo de Contas da apuração de %2, fica com saldo de %3 no fim do dia: o saldo veio depois da apuração, de lançamentos do lote 995 (após apuração) com data anterior à dela; no lote 995, mesmo com a data da apuração, eles deixam a conta com saldo depois dela. Desfaça a apuração (Processo > Apuração de resultado, aba Desapuração) e responda Sim quando o programa oferecer reter os lançamentos do lote 995 (após apuração) do mês; depois faça de novo, na ordem, as apurações desfeitas: a deste mês põe esses lançamentos num lote comum do mês, antes do resultado. Não os digite num lote comum: eles voltariam duas vezes."},
    {5812, T::Informacao, B::Ok,
     "Conta %1 de resultado no MANAD (natureza 4 ou 5) com saldo de %3 no fim do dia da apuração de %2, sem lançamento nela (lote 992). Se a conta é patrimonial, corrija sua natureza em Configuração > Natureza MPS/SRP 58/2005; se é de resultado, inclua-a no Grupo de Contas (Inicial e Final) da apuração desse dia, em Processo > Apuração de resultado."},
    {5813, T::Informacao, B::Ok,
     "Conta %1 recebe o resultado da apuração de %2 e está declarada de resultado no MANAD (natureza 4 ou 5): fica com saldo de %3 no fim do dia. Se é de patrimônio líquido, declare-a 3 em Configuração > Natureza MPS/SRP 58/2005; se não, escolha como destino da apuração uma conta de patrimônio líquido (Processo > Apuração de resultado)."},
    {5814, T::Informacao, B::Ok,
     "Conta %1 de resultado no MANAD (natureza 4 ou 5), dentro do Grupo de Contas da apuração de %2, fica com saldo de %3 no fim do dia: o saldo veio depois da apuração, de lançamentos do lote 995 (após apuração) com data anterior à dela; no lote 995, mesmo com a data da apuração, eles deixam a conta com saldo depois dela. Desfaça a apuração (Processo > Apuração de resultado, aba Desapuração) e responda Sim quando o programa oferecer reter os lançamentos do lote 995 (após apuração) do mês; depois faça de novo, na ordem, as apurações desfeitas: a deste mês põe esses lançamentos num lote comum do mês, antes do resultado. Não os digite num lote comum: eles voltariam duas vezes."},
    {5815, T::Aviso, B::Ok,
     "Arquivo gerado, mas há contas de resultado (natureza 04) com saldo no fim do dia de uma apuração, que o bloco K não declara como estão nos livros (veja a lista de erros).%1\n\nCorrija-as e gere o arquivo de novo antes de transmiti-lo."},
    {5816, T::Informacao, B::Ok,
     "Na mesma lista, %1 conta(s) analítica(s) das naturezas 01 a 04, com saldo ou movimento no ano, sem conta referencial (registro J051): relacione-as em Ferramentas > Plano referencial, ou faça o mapeamento no programa da ECF."},
    {5817, T::Aviso, B::Ok,
     "%1, mas há contas de resultado no MANAD (natureza 4 ou 5) com saldo no fim do dia de uma apuração, que o registro I250 não declara como estão nos livros (veja a lista de erros).\n\nCorrija-as e gere o arquivo de novo antes de entregá-lo."},
    {5818, T::Informacao, B::Ok,
     "Conta %1 de resultado (natureza 04) com saldo de %3 no fim do dia da apuração de %2, sem lançamento nela (lote 992). Se a conta é patrimonial, corrija sua natureza em Configuração > Naturezas; se é de resultado, inclua-a no Grupo de Contas (Inicial e Final) da apuração desse dia, em Processo > Apuração de resultado."},
    {5820, T::Aviso, B::Ok, "Os arquivos da empresa estão retidos pela gravação de outra estação, e os dados não "
        "puderam ser lidos agora. Tente novamente em instantes."},
    {5821, T::Informacao, B::Ok, "Aguardando para gravar: outra estação está gravando dados da empresa. A gravação "
        "continua assim que ela terminar. Cancelar desiste dela: nada é gravado e a janela fica com o que foi "
        "digitado."},
    {5822, T::Aviso, B::Ok, "Um processo desta estação está em andamento em outra janela, e a gravação não foi feita: "
        "nada foi alterado, e a janela continua com o que foi digitado. Confirme de novo quando o processo "
        "terminar."},
    {5840, T::Informacao, B::Ok,
     "O balanço patrimonial (J100) não fecha %1: as contas de nível 1 do ativo somam %2, e as do passivo e do patrimônio líquido, %3."},
    {5841, T::Informacao, B::Ok, "Diferença de %1."},
    {5842, T::Informacao, B::Ok,
     "Conta %1 declarada %2 está acima de contas do balanço patrimonial (declaradas 01, 02 ou 03): o balanço (J100) não a leva, e as contas abaixo dela ficam sem a conta que as soma. Se elas são do balanço, declare-a %3 em Configuração > Naturezas; se não, declare-as %2, como ela."},
    {5843, T::Informacao, B::Ok,
     "Contas de resultado com saldo de lançamentos do lote 995 (após apuração) do mês da apuração de %1: %2; somam %3. Desfaça a apuração (Processo > Apuração de resultado, aba Desapuração) e responda Sim quando o programa oferecer reter os lançamentos do lote 995 (após apuração) do mês; depois faça de novo, na ordem, as apurações desfeitas: a deste mês põe esses lançamentos num lote comum do mês, antes do resultado. Não os digite num lote comum: eles voltariam duas vezes."},
    {5844, T::Informacao, B::Ok,
     "Conta %1 recebe o resultado da apuração de %2 e está declarada de resultado (natureza 04): fica com saldo de %3 no fim do dia."},
    {5845, T::Informacao, B::Ok,
     "Se é de patrimônio líquido, declare-a 03, e também as contas superiores declaradas 04: %1, em Configuração > Naturezas; se não, escolha como destino da apuração uma conta de patrimônio líquido (Processo > Apuração de resultado)."},
    {5846, T::Informacao, B::Ok,
     "Conta %1 sem natureza do MANAD (1 a 5), tomada como de resultado pelos grupos da empresa, com saldo de %3 no fim do dia da apuração de %2. Declare sua natureza em Configuração > Natureza MPS/SRP 58/2005: 1 ou 2 se é do ativo ou do passivo, 3 se é de patrimônio líquido (como a conta que recebe o resultado da apuração), 4 ou 5 se é de resultado."},
    {5847, T::Informacao, B::Ok,
     "Os saldos das contas patrimoniais do bloco K (K155) não fecham %1: as contas do ativo (natureza 01) somam %2, e as do passivo e do patrimônio líquido (naturezas 02 e 03), %3."},
    {5848, T::Aviso, B::Ok,
     "Arquivo gerado, mas os saldos das contas patrimoniais do bloco K (K155) não fecham (veja a lista de erros).%1\n\nCorrija-os e gere o arquivo de novo antes de transmiti-lo."},
    {5849, T::Aviso, B::Ok,
     "Arquivo gerado, mas o balanço patrimonial (J100) que ele leva da ECD não fecha %1: as contas de nível 1 do ativo somam %2, e as do passivo e do patrimônio líquido, %3.\n\nCorrija o que a lista de erros da ECD aponta e gere de novo a ECD e este arquivo."},
    {5861, T::Aviso, B::Ok,
     "Há apurações do resultado desfeitas seguindo um texto anterior e ainda não feitas de novo: %1%2."},
    {5885, T::Aviso, B::Ok,
     "Os lançamentos não foram reorganizados: o ano está no meio de um caminho de volta por um mês fechado, com %1, "
     "e a retenção guarda esses lançamentos pelo número, que a reorganização mudaria. Termine antes o caminho: %2; "
     "depois execute de novo."},
    {5886, T::Informacao, B::Ok,
     "O ano está no meio de um caminho de volta por um mês fechado, com %1, e o arquivo leva os livros como estão "
     "agora: termine o caminho (%2) e gere o arquivo de novo."},
    {5887, T::Aviso, B::Ok, "%1\n\n%2"},
    {5888, T::Aviso, B::Ok,
     "O agrupamento não foi feito: o ano está, na empresa de destino, no meio de um caminho de volta por um mês "
     "fechado, com %1, e a retenção guarda os lançamentos dela pelo número, que o agrupamento mudaria. Termine antes "
     "o caminho, %2, e execute de novo."},
    {5889, T::Aviso, B::Ok,
     "A conversão não foi feita: o ano está, na moeda de destino, no meio de um caminho de volta por um mês "
     "fechado, com %1, e a retenção guarda os lançamentos dela pelo número, que a conversão mudaria. Termine antes "
     "o caminho, %2, e execute de novo."},
    {5896, T::Informacao, B::Ok, "Aguardando para abrir de novo os arquivos da empresa: a gravação de outra estação "
        "os retém. A abertura continua assim que ela terminar. Cancelar desiste dela e encerra o sistema."},
    {5897, T::Aviso, B::Ok, "Os arquivos da empresa não puderam ser abertos de novo: a gravação de outra estação os "
        "retinha. O sistema será encerrado; entre nele de novo em instantes."},
    {5915, T::Aviso, B::Ok, "%1\n\n%2"},
    {5916, T::Informacao, B::Ok,
     "O ano transportado está no meio de um caminho de volta por um mês fechado, com %1, e o transporte levou ao "
     "ano seguinte os saldos como estão agora: termine o caminho (%2) e execute de novo o transporte."},
    {5917, T::Informacao, B::Ok,
     "O ano está, numa empresa de origem, no meio de um caminho de volta por um mês fechado, com %1, e o "
     "agrupamento levou os livros dela como estão agora: termine o caminho, %2, e execute de novo o agrupamento."},
    {5918, T::Informacao, B::Ok,
     "O ano está, na moeda de origem, no meio de um caminho de volta por um mês fechado, com %1, e a conversão "
     "levou os lançamentos e os saldos como estão agora: termine o caminho (%2) e execute de novo a conversão de "
     "cada mês que ele mudar."},
    {5919, T::Informacao, B::Ok,
     "O ano copiado está no meio de um caminho de volta por um mês fechado, com %1, e a cópia levou os valores do "
     "plano como estão agora: termine o caminho (%2) e execute de novo a cópia."},
    {5920, T::Aviso, B::Ok, "%1 está em uso com exclusividade por um processo de outra estação (por exemplo, as "
        "somatórias do plano, uma apuração, o diagnóstico, o transporte ou uma importação), e os seus arquivos não "
        "puderam ser abertos. %2"},
    {5925, T::Aviso, B::Ok, "O nome \"%1\" tem o caractere \"%2\", que um nome de arquivo não pode ter. Nada foi "
        "gravado: escolha outro nome."},
    {5935, T::Informacao, B::Ok,
     "O ano está no meio de um caminho de volta por um mês fechado, com %1: termine o caminho (%2) e gere o arquivo "
     "de novo."},
    {5936, T::Informacao, B::Ok,
     "Contas de resultado com saldo de lançamentos do lote 995 (após apuração) do mês da apuração de %1: %2. A "
     "apuração desse mês, feita de novo com eles retidos, põe esses lançamentos num lote comum do mês, antes do "
     "resultado; o mês fica fechado enquanto houver apuração nele ou antes dele: %3. Não os digite num lote comum: "
     "eles voltariam duas vezes."},
    {5945, T::Informacao, B::Ok, "Aguardando para abrir de novo os arquivos da empresa: um processo de outra estação "
        "(por exemplo, as somatórias do plano, uma apuração, o diagnóstico, o transporte ou uma importação) os usa "
        "com exclusividade. A abertura continua assim que ele terminar. Cancelar desiste dela e encerra o sistema."},
    {5946, T::Aviso, B::Ok, "Os arquivos da empresa não puderam ser abertos de novo: um processo de outra estação "
        "(por exemplo, as somatórias do plano, uma apuração, o diagnóstico, o transporte ou uma importação) os usava "
        "com exclusividade. O sistema será encerrado; entre nele de novo quando esse processo terminar."},
    {5947, T::Informacao, B::Ok, "Aguardando para abrir os arquivos da empresa: a gravação de outra estação os "
        "retém. A abertura continua assim que ela terminar. Cancelar desiste dela e encerra o sistema."},
    {5948, T::Aviso, B::Ok, "Os arquivos da empresa não puderam ser abertos: a gravação de outra estação os "
        "retinha. O sistema será encerrado; entre nele de novo em instantes."},
    {5990, T::Pergunta, B::SimNao,
     "%1\n\nFazer isso agora?\n\nSim: o programa faz agora, numa só operação, o que está descrito acima. Não: nada "
     "é alterado; para fazer a alteração, peça-a de novo e responda Sim."},
    {5991, T::Pergunta, B::SimNao,
     "Medir de novo %1, que %2?\n\nSim: ele volta com o valor que a apuração feita de novo der. Não: ele fica "
     "retido sem medida e volta como foi retido (um dividendo fixo que por acaso é igual ao resultado, por exemplo)."},
    {5992, T::Informacao, B::Ok,
     "%1\n\nFaça a alteração e depois faça de novo, nesta ordem, %2 (Processo > Apuração de resultado), um mês por "
     "vez: cada uma traz de volta os lançamentos retidos do seu mês."},
    {5993, T::Aviso, B::Ok,
     "Este caminho desfaz apurações do resultado e abre meses fechados: precisa ser feito por quem tenha acesso "
     "total a Seleção > Período de lançamento."},
    {5994, T::Erro, B::Ok, "A operação não foi feita e nada foi alterado: %1\n\nResolva a causa e faça-a de novo."},
    {5995, T::Informacao, B::Ok, "Apuração de %1 feita de novo. %2"},
    {5996, T::Aviso, B::Ok,
     "A apuração de %1 não pode ser feita: falta fazer de novo, antes dela, %2, desfeita por um caminho de volta "
     "com os lançamentos do lote 995 (após apuração) retidos.\n\nFaça de novo as apurações retidas em Processo > "
     "Apuração de resultado, um mês por vez, a partir do mais antigo: cada uma traz de volta os lançamentos "
     "retidos do seu mês."},
    {5997, T::Pergunta, B::SimNao,
     "Desistir da apuração retida de %1?\n\nOs lançamentos retidos do mês (%2) voltam como foram retidos, sem "
     "medida nova, e essa apuração deixa de ser proposta. A apuração do mês continua por fazer."},
    {5998, T::Informacao, B::Ok, "A apuração retida de %1 foi esquecida: %2"},
    {6000, T::Informacao, B::Ok,
     "O LALUR leva os livros como estão agora, e o ano está no meio de um caminho de volta por um mês fechado, com "
     "%1: termine o caminho (%2) e monte o LALUR de novo."},
    {6001, T::Informacao, B::Ok,
     "O ano está no meio de um caminho de volta por um mês fechado, com %1. Para terminar o caminho, %2."},
    {6005, T::Aviso, B::Ok,
     "Lançamento %1: retido até a apuração de %2 ser feita de novo, não é contabilizado à mão e ficou sem "
     "contabilizar. Ele volta %3 quando essa apuração for feita de novo na janela de apuração."},
    {6006, T::Informacao, B::Ok,
     "Lançamento %1: gravado sem contabilizar e retido até a apuração de %2 ser feita de novo, por estar no lote "
     "995 desse mês. Ele volta %3 quando essa apuração for feita de novo na janela de apuração."},
    {6007, T::Informacao, B::Ok,
     "Deixaram a retenção, por terem sido eliminados: %1. Não voltam quando a apuração do seu mês for feita de "
     "novo."},
    {6008, T::Pergunta, B::SimNao,
     "O arquivo %1, de uma versão anterior do sistema, guarda um caminho de volta deixado pela metade. Assumi-lo "
     "agora? As apurações desfeitas e não feitas de novo ficam retidas, para serem feitas de novo, na ordem, na "
     "janela de apuração: %2. %3\r\n"
     "Confira-os; se algum deles já foi digitado de novo, mesmo com outro valor ou em outro lote, marque-o para "
     "exclusão e elimine-o: ele deixa a retenção. O arquivo é posto de lado com outro nome. Não: nada é feito e o "
     "arquivo fica onde está."},
    {6009, T::Aviso, B::Ok,
     "O arquivo %1, de uma versão anterior do sistema, não foi assumido: %2. Nada foi alterado e o arquivo fica "
     "onde está; ele é assumido da próxima vez que um caminho de volta ou uma leitura da retenção o encontrar."},
    {6020, T::Aviso, B::Ok,
     "%1\n\nO processo parou, e a parte que ele gravava não foi gravada. O que ele gravou antes dela continua "
     "gravado (%2). Resolvida a falha, execute o processo de novo para concluir o restante."},
    {6021, T::Aviso, B::Ok, "%1\n\nO processo parou e nada dele foi gravado. Resolvida a falha, execute o processo de "
        "novo."},
    {6022, T::Aviso, B::Ok,
     "%1\n\nO processo parou, e a parte que ele gravava não foi gravada. O que ele gravou antes dela continua "
     "gravado. Resolvida a falha, execute o processo de novo para concluir o restante."},
    {6023, T::Aviso, B::Ok,
     "O caminho de volta não foi feito e nada foi alterado: as apurações ou os lançamentos do lote 995 (após "
     "apuração) mudaram desde a pergunta, gravados por outra estação. Faça o caminho de novo, para responder sobre "
     "o que há agora."},
    {6024, T::Aviso, B::Ok,
     "Nada foi feito: a apuração de %1 já não está retida, pois foi feita de novo ou teve a retenção desistida por "
     "outra estação desde a pergunta."},
    {6040, T::Pergunta, B::SimNao,
     "%1 é o que leva adiante o que resta na conta %2, depois dos outros lançamentos do mês nela (%3)?\n\nSim: ele "
     "volta com o valor que a apuração feita de novo deixar na conta, e os outros com o próprio valor. Não: ele "
     "volta com o próprio valor; se nenhum deles for o que leva adiante o que resta, todos voltam com o próprio "
     "valor e a conta pode ficar com saldo."},
    {6041, T::Aviso, B::OkCancelar,
     "A apuração de %1 foi retida com a conta de resultado %2, e agora é feita para outra conta. Os lançamentos "
     "retidos que movimentam a conta %2, para a qual ela não traz mais resultado, voltam sem contabilizar e sem "
     "medida nova: %3.\n\nDepois da apuração, contabilize, corrija ou elimine cada um deles. Ok: fazer a "
     "apuração assim. Cancelar: nada é feito."},
    {6060, T::Aviso, B::Ok, "Informe o número do centro de custo."},
    {10801, T::Informacao, B::Ok, "%1: lado inválido (use D, C ou X)."},
    {10802, T::Informacao, B::Ok, "%1: conta não informada."},
    {10803, T::Informacao, B::Ok, "%1: histórico não informado."},
    {10804, T::Informacao, B::Ok, "%1: conta não cadastrada no plano de contas."},
    {10805, T::Informacao, B::Ok, "%1: a conta é sintética."},
    {10806, T::Informacao, B::Ok, "%1: a conta tem centros de custo."},
    {10807, T::Informacao, B::Ok, "A conta %2 do item é a própria conta da provisão (%1)."},
    {10808, T::Informacao, B::Ok, "%1: valor a lançar igual a zero."},
    {10809, T::Informacao, B::Ok, "%1: conta marcada para exclusão."},
    {10901, T::Informacao, B::Ok, "%1"},
    {10902, T::Informacao, B::Ok, "%1\r\n%2"},
    {10910, T::Informacao, B::Ok, "Carregando o plano de contas..."},
    {10911, T::Informacao, B::Ok, "Ordenando as contas analíticas..."},
    {10917, T::Informacao, B::Ok, "Lote %1- %2"},
    {10918, T::Informacao, B::Ok, "Lançamento %1, dia %2, valor %3"},
    {10920, T::Informacao, B::Ok, "Verificando lançamentos a %1..."},
    {10931, T::Informacao, B::Ok, "Verificando o uso dos centros de custo..."},
    {10941, T::Informacao, B::Ok, "Copiando %1 para %2 a partir de %3..."},
    {10950, T::Informacao, B::Ok, "Carregando lançamentos..."},
    {10951, T::Informacao, B::Ok, "Saldos mensais de %1"},
    {10952, T::Informacao, B::Ok, "Previsão orçamentária de %1"},
    {10953, T::Informacao, B::Ok, "Saldos iniciais de %1"},
    {10954, T::Informacao, B::Ok, "Registro\tLote\tMês\tDia\tProblema encontrado na contabilização"},
    {10955, T::Informacao, B::Ok, "A conta de débito está marcada para exclusão."},
    {10956, T::Informacao, B::Ok, "A conta de crédito está marcada para exclusão."},
    {10957, T::Informacao, B::Ok, "Dia e mês do lançamento não formam uma data válida no ano ativo."},
    {10958, T::Informacao, B::Ok, "Lançamento marcado para exclusão."},
    {10959, T::Informacao, B::Ok, "O indicador de débito/crédito não confere com as contas do lançamento."},
    {10960, T::Aviso, B::Ok, "Lote 0 exige as contas de débito e de crédito."},
    {10961, T::Informacao, B::Ok, "Contas mantidas por terem lançamentos: %1"},
    {10962, T::Informacao, B::Ok, "Contas mantidas por terem lançamentos padrão: %1"},
    {10963, T::Informacao, B::Ok, "Contas mantidas por terem rascunhos: %1"},
    {10964, T::Informacao, B::Ok, "Contas mantidas por terem centros de custo relacionados: %1"},
    {10965, T::Informacao, B::Ok, "Contas mantidas por terem saldos: %1"},
    {10966, T::Informacao, B::Ok, "Contas mantidas por terem subcontas: %1"},
    {10967, T::Informacao, B::Ok, "O mês do rascunho, ou um mês posterior, está fechado."},
    {10971, T::Aviso, B::Ok,
     "Os lançamentos marcados para exclusão serão eliminados definitivamente, com os seus centros de custo. "
     "Lançamentos contabilizados serão mantidos e listados; os de meses fechados também serão mantidos, exceto os do "
     "lote 995 (após apuração), que são eliminados."},
    {10972, T::Aviso, B::Ok,
     "As contas marcadas para exclusão serão eliminadas definitivamente, com os seus saldos por centro de custo. "
     "Contas com saldos, subcontas ou utilizadas serão mantidas e listadas."},
    {10973, T::Aviso, B::Ok,
     "As capas de lote marcadas para exclusão serão eliminadas definitivamente, com TODOS os lançamentos do lote no mês, "
     "marcados ou não, e os seus centros de custo. Lotes com lançamento contabilizado serão mantidos e listados."},
    {10981, T::Informacao, B::Ok, "Conta %1 mantida: tem lançamentos."},
    {10982, T::Informacao, B::Ok, "Conta %1 mantida: tem lançamentos padrão."},
    {10983, T::Informacao, B::Ok, "Conta %1 mantida: tem rascunhos."},
    {10984, T::Informacao, B::Ok, "Conta %1 mantida: tem centros de custo relacionados."},
    {10985, T::Informacao, B::Ok, "Conta %1 mantida: tem saldos."},
    {10986, T::Informacao, B::Ok, "Conta %1 mantida: tem subcontas."},
    {10991, T::Informacao, B::Ok, "     Lançamento %1, lote %2, data %3"},
    {10992, T::Informacao, B::Ok, "     Lançamento padrão %1"},
    {10993, T::Informacao, B::Ok, "     Rascunho %1, lote %2, data %3"},
    {10994, T::Informacao, B::Ok, "     Centro de custo %1 - %2"},
    {10995, T::Informacao, B::Ok, "     Saldo inicial %1, débitos %2, créditos %3"},
    {10996, T::Informacao, B::Ok, "     Subconta %1 %2 - %3"},
    {10997, T::Informacao, B::Ok, "Contas marcadas para exclusão que foram mantidas:"},
    {10998, T::Informacao, B::Ok, "Capas de lote marcadas para exclusão que foram mantidas (lote com lançamento "
        "contabilizado):"},
    {10999, T::Informacao, B::Ok, "--------------------------------------------------------------------------------"},
    {11000, T::Informacao, B::Ok, "Centro de custo: %1"},
    {11007, T::Informacao, B::Ok, "Inconsistência não identificada na tabela."},
    {11008, T::Informacao, B::Ok, "Campo chave sem valor (nulo)."},
    {11009, T::Informacao, B::Ok, "Inconsistência não identificada."},
    {11010, T::Informacao, B::Ok, "Nenhuma inconsistência encontrada."},
    {11020, T::Informacao, B::Ok, "Arquivo vazio."},
    {11021, T::Informacao, B::Ok, "Banco de dados inconsistente: será compactado no próximo diagnóstico. Arquivos:"},
    {11022, T::Informacao, B::Ok, "Conta %1 marcada para exclusão é usada em lançamento %2 - %3"},
    {11023, T::Informacao, B::Ok, "Conta sintética %1 é usada em lançamento %2 - %3"},
    {11024, T::Informacao, B::Ok, "Natureza inválida (corrigida para D): %1"},
    {11025, T::Informacao, B::Ok, "Conta com centros de custo sem saldos por centro (indicador corrigido para N): "
        "%1"},
    {11026, T::Informacao, B::Ok, "Conta %1 sem o centro de custo 00.000 (incluído com saldo zero)."},
    {11027, T::Informacao, B::Ok, "Código reduzido não começa pelo dígito do grupo da conta: %1"},
    {11028, T::Informacao, B::Ok, "Conta superior inexistente: %1"},
    {11029, T::Informacao, B::Ok, "Conta superior não é sintética: %1"},
    {11040, T::Informacao, B::Ok, "A numeração dos lançamentos não é sequencial ou há lançamento sem número."},
    {11041, T::Informacao, B::Ok,
     "Lançamento marcado para exclusão está contabilizado (não alterado: descontabilize-o na janela de processamento):"},
    {11042, T::Informacao, B::Ok, "Mês menor que 1 (corrigido para 1):"},
    {11043, T::Informacao, B::Ok, "Mês maior que 12 (corrigido para 12):"},
    {11044, T::Informacao, B::Ok, "Dia menor que 1 (corrigido para 1):"},
    {11045, T::Informacao, B::Ok, "Dia maior que o último dia do mês (corrigido):"},
    {11046, T::Informacao, B::Ok, "Lançamento sem capa de lote (capa incluída):"},
    {11047, T::Informacao, B::Ok, "Histórico não informado:"},
    {11048, T::Informacao, B::Ok, "Valor zero ou negativo:"},
    {11049, T::Informacao, B::Ok, "Valor acima do limite permitido:"},
    {11050, T::Informacao, B::Ok, "Conta inexistente:"},
    {11051, T::Informacao, B::Ok, "Distribuição por centros de custo ausente ou não indicada (corrigida):"},
    {11052, T::Informacao, B::Ok, "Distribuição por centros de custo indevida para a conta (corrigida):"},
    {11053, T::Informacao, B::Ok, "Lançamento sem mês e dia: movido para 31/12, lote 0, e marcado para exclusão."},
    {11060, T::Informacao, B::Ok, "Rascunho em lote acima de 990, reservado aos processos do sistema:"},
    {11061, T::Informacao, B::Ok, "Distribuição por centro de custo sem lançamento correspondente (excluída)."},
    {11065, T::Informacao, B::Ok, "Conta: %1  Reduzido: %2  Saldo inicial: %3"},
    {11066, T::Informacao, B::Ok, "Contas encontradas no destino por apenas uma das chaves (número da conta ou "
        "código reduzido):"},
    {11067, T::Informacao, B::Ok, "Verifique as contas acima: o saldo inicial delas não foi transportado."},
    {11068, T::Informacao, B::Ok, "Conversão de moeda: contas e lançamentos não convertidos"},
    {11069, T::Informacao, B::Ok, "Fim da lista de inconsistências da conversão."},
    {11070, T::Informacao, B::Ok, "Lançamento marcado para exclusão (não convertido):"},
    {11071, T::Informacao, B::Ok, "Lançamento sem cotação no dia (não convertido):"},
    {11072, T::Informacao, B::Ok, "Lançamento com valor convertido igual a zero (não convertido):"},
    {11501, T::Informacao, B::Ok, "Os saldos finais deste ano serão transportados"},
    {11502, T::Informacao, B::Ok, "para o"},
    {11503, T::Informacao, B::Ok, "como saldos iniciais das contas do destino."},
    {11504, T::Informacao, B::Ok, "Contas inexistentes no destino serão incluídas."},
    {11505, T::Informacao, B::Ok, "Importante: execute somente após o encerramento do ano."},
    {11506, T::Informacao, B::Ok, "Contas encontradas por uma só chave vão para a lista de erros."},
    {11507, T::Informacao, B::Ok, "A previsão orçamentária também será transportada."},
    {11511, T::Informacao, B::Ok, "OBSERVAÇÕES"},
    {11512, T::Informacao, B::Ok, "Faça uma cópia de segurança antes de executar este processo."},
    {11513, T::Informacao, B::Ok, "Os lançamentos do ano serão renumerados na ordem"},
    {11514, T::Informacao, B::Ok, "de mês, lote e dia; os números atuais"},
    {11515, T::Informacao, B::Ok, "NÃO serão mantidos."},
    {11516, T::Informacao, B::Ok, "Os centros de custo acompanham os seus lançamentos."},
    {11517, T::Informacao, B::Ok, "Durante o processo a empresa fica em uso exclusivo:"},
    {11518, T::Informacao, B::Ok, "os demais usuários devem sair desta empresa."},
    {11521, T::Informacao, B::Ok, "Todas as contas do plano receberão novos códigos reduzidos;"},
    {11522, T::Informacao, B::Ok, "modelos e listas que usam reduzidos devem ser revistos"},
    {11525, T::Informacao, B::Ok, "Serão convertidos os lançamentos do"},
    {11526, T::Informacao, B::Ok, "Os saldos iniciais serão convertidos pela cotação de 1º de janeiro."},
    {11527, T::Informacao, B::Ok, "As cotações diárias da moeda de destino devem estar cadastradas."},
    {11528, T::Informacao, B::Ok, "Lançamentos sem cotação no dia vão para a lista de erros."},
    {11532, T::Informacao, B::Ok, "Serão removidos todos os lançamentos"},
    {11533, T::Informacao, B::Ok, "da conversão gerados"},
    {11534, T::Informacao, B::Ok, "da correção gerados"},
    {11535, T::Informacao, B::Ok, "As empresas de origem serão agrupadas na empresa destino."},
    {11536, T::Informacao, B::Ok, "Os saldos e lançamentos de origem são somados e substituem os do destino neste ano e moeda."},
    {11537, T::Informacao, B::Ok, "A empresa destino deve ser criada exclusivamente para o agrupamento."},
    {11538, T::Informacao, B::Ok, "As empresas de origem não são alteradas."},
    {12001, T::Informacao, B::Ok, "Quebrar página a cada grupo de contas."},
    {12002, T::Informacao, B::Ok, "Saltar uma linha entre os grupos de contas."},
    {12003, T::Informacao, B::Ok, "Omitir contas sintéticas com valor zero."},
    {12004, T::Informacao, B::Ok, "Iniciar cada conta em nova página."},
    {12005, T::Informacao, B::Ok, "Saltar uma linha antes de cada conta."},
    {12006, T::Informacao, B::Ok, "Omitir contas sem saldo e sem movimento."},
    {12007, T::Informacao, B::Ok, "Omitir contas sem movimento no período."},
    {12008, T::Informacao, B::Ok, "Omitir contas sintéticas."},
    {12009, T::Informacao, B::Ok, "Listar somente contas sintéticas."},
    {12010, T::Informacao, B::Ok, "Omitir registros marcados para exclusão."},
    {12011, T::Informacao, B::Ok, "Listar somente lançamentos contabilizados."},
    {12012, T::Informacao, B::Ok, "Mostrar \"TOTAL\" nas contas sintéticas."},
    {12013, T::Informacao, B::Ok, "Ordenar as contas pela descrição."},
    {12014, T::Informacao, B::Ok, "Listar uma linha por conta."},
    {12015, T::Informacao, B::Ok, "Listar somente o lado da natureza da conta."},
    {12016, T::Informacao, B::Ok, "Quebrar página a cada centro de custo."},
    {12017, T::Informacao, B::Ok, "Saltar uma linha entre os centros de custo."},
    {12018, T::Informacao, B::Ok, "Omitir centros de custo sem saldo."},
    {12019, T::Informacao, B::Ok, "Omitir centros de custo sem movimento."},
    {12020, T::Informacao, B::Ok, "Omitir os centros de custo das contas sintéticas."},
    {12022, T::Informacao, B::Ok, "Somente capas de lote dentro do período."},
    {12023, T::Informacao, B::Ok, "Somente lançamentos contabilizados."},
    {12024, T::Informacao, B::Ok, "Incluir registros marcados para exclusão."},
    {12025, T::Informacao, B::Ok, "Incluir os centros de custo."},
    {12027, T::Informacao, B::Ok, "Recusar datas fora do período."},
    {12028, T::Informacao, B::Ok, "Numerar os documentos automaticamente."},
    {12029, T::Informacao, B::Ok, "Ler as linhas de centros de custo (valores)."},
    {12031, T::Informacao, B::Ok, "Incluir o saldo inicial."},
    {12032, T::Informacao, B::Ok, "Usar ponto como separador decimal."},
    {12033, T::Informacao, B::Ok, "Formatar as contas pela máscara do grupo."},
    {12034, T::Informacao, B::Ok, "Remover os acentos dos textos."},
    {12036, T::Informacao, B::Ok, "Totalizar por dia."},
    {12037, T::Informacao, B::Ok, "Totalizar por centro de custo."},
    {12038, T::Informacao, B::Ok, "Totalizar por conta."},
    {12040, T::Informacao, B::Ok, "Opção 40 do modelo."},
    {12041, T::Informacao, B::Ok, "Omitir contas sintéticas com saldo zero."},
    {12042, T::Informacao, B::Ok, "Omitir contas sintéticas sem saldo e sem movimento."},
    {12043, T::Informacao, B::Ok, "Omitir o termo de encerramento."},
    {12044, T::Informacao, B::Ok, "Iniciar o termo de encerramento em nova página."},
    {12045, T::Informacao, B::Ok, "Destacar em negrito as contas sintéticas."},
    {12046, T::Informacao, B::Ok, "Ler centros de custo em porcentagem (inteiro sem ponto decimal)."},
    {12047, T::Informacao, B::Ok, "Ler centros de custo em porcentagem."},
    {12049, T::Informacao, B::Ok, "Ler os lançamentos por conta e dia."},
    {12050, T::Informacao, B::Ok, "Reordenar as colunas do diário."},
};

// Compares each entry with the one before it. Because every number must be strictly greater than
// its neighbour, the whole table is in ascending order and has no duplicates: 105 followed by 106
// passes, while a second 106 or a 104 after them would fail. Being constexpr, it can run while the
// program is being compiled.
constexpr bool OrdenadoSemRepeticao() {
    // Starts at 1 because each turn looks back at i - 1.
    for (std::size_t i = 1; i < std::size(kMensagens); ++i)
        if (kMensagens[i - 1].numero >= kMensagens[i].numero) return false;
    // No pair was out of order, which for neighbours in strict order means the whole table is
    // sorted.
    return true;
}
// An entry added in the wrong place stops the build here. Without this, the search by halves in
// ProcuraMensagem could skip over a number that is in the table, and the message would seem not to
// exist.
static_assert(OrdenadoSemRepeticao(), "the catalogue must be sorted by number, without repeats");

}  // namespace

// Gives a view of the table itself, in ascending order of number, without copying it. The table
// lasts as long as the program, so the span and pointers into it may be kept.
std::span<const DefMensagem> ListaMensagens() { return kMensagens; }

// Gives the answer that a message should have as its default button, or 0 when this function names
// none for it. The six numbers in the list are Yes/No questions in the table and get No; 6041
// offers Ok and Cancel and gets Cancel. Before adding a number, check its buttons in the table:
// the answer returned should be one that the message offers, and nothing here verifies that. The
// number is not looked up in the catalogue either.
int BotaoPadraoMensagem(int numero) {
    // 1205: replace an existing file; 5450: record a mask too short for the digital books; 5990 and
    // 5997: a way back done by the program, and giving up a held closing; 6008: take over an old
    // record of the ways back; 6040: which entry takes what remains on a closing's destination.
    constexpr int kNaoPorPadrao[] = {1205, 5450, 5990, 5997, 6008, 6040};
    // The list is short and read from end to end, so unlike the table its order does not matter.
    for (int n : kNaoPorPadrao)
        if (n == numero) return RespostaNao;
    // 6041: a held closing made again into another result account than held.
    if (numero == 6041) return RespostaCancelar;
    // Covers the other messages, among them Yes/No questions such as 5991, and also numbers that
    // are not in the catalogue.
    return 0;
}

// Returns the entry with this number, or null when the catalogue has none, so the caller must test
// the result before using it. The pointer leads into the table itself: it stays valid while the
// program runs and must not be freed. The text comes with its "%1" to "%3" still in place, since
// no replacement is done here.
const DefMensagem* ProcuraMensagem(int numero) {
    // Finds the first entry whose number is not smaller than the one asked for, which relies on
    // the order checked at compile time. The comparison takes an entry on the left and a plain
    // number on the right, as lower_bound calls it, so no dummy entry has to be built for the
    // search.
    auto it = std::lower_bound(std::begin(kMensagens), std::end(kMensagens), numero,
                               [](const DefMensagem& d, int n) { return d.numero < n; });
    // lower_bound gives a position even when the number is missing: asking for 104 stops at 105,
    // which the second test rejects. A number above the last entry gives the end of the table,
    // which must be tested first because there is no entry there to read.
    if (it == std::end(kMensagens) || it->numero != numero) return nullptr;
    return &*it;
}

}  // namespace ledra
