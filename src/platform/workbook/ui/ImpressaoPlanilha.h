#pragma once
// Printing of a sheet: the pages of the workbook's pagination drawn on a printer, a PDF file or
// the preview, with their headers and footers. Printing only reads the workbook.
#include "platform/workbook/Impressao.h"
#include "platform/workbook/Pasta.h"

#include <QPainter>
#include <QString>

class QPageSize;
class QPrinter;
class QWidget;

namespace ledra::ui {

// The sheet's paper and orientation on the printer; the whole sheet of paper is the page (the
// pagination places the margins itself).
void ConfiguraImpressora(QPrinter& impressora, const planilha::ConfiguracaoImpressao& cfg);

// Draws page n (1-based) of the pagination with the paper's top-left corner at the painter's
// origin, `pxPorTwip` device pixels per twip.
void DesenhaPagina(QPainter& p, const planilha::Pasta& pasta, int folha, const planilha::Paginacao& paginacao, int n,
                   double pxPorTwip);

// Prints pages `de` to `ate` (0: from the first / to the last) on the printer. False when there
// is nothing to print or the printer could not start. `papel` (a paper code; 0: the sheet's)
// prints on another paper than the sheet's.
bool ImprimeFolha(QPrinter& impressora, const planilha::Pasta& pasta, int folha, int de = 0, int ate = 0,
                  int papel = 0);

// The paper code of a page size (1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5); 0 for any other size.
int CodigoPapel(const QPageSize& tamanho);

// The sheet's pages into a PDF file.
bool ExportaPdfFolha(const planilha::Pasta& pasta, int folha, const QString& arquivo);

// The printer the person chose last in this run of the program. Without any printer on the
// machine it writes PDF files.
QPrinter& ImpressoraDoPrograma();
bool ImpressoraEscolhida();

// A printer that writes a PDF file proposes the sheet's own name ("Balancete.pdf" for the
// workbook titled "Balancete.Bct") in the folder of its last file; a workbook without a title
// leaves the file as it was.
void PropoeArquivoPdf(QPrinter& impressora, const planilha::Pasta& pasta);

// FilePrint: the print dialog when asked (or when no printer was chosen yet), else the printer
// chosen last; a cancelled dialog prints nothing. A paper of the known codes chosen in the dialog
// is the one printed on; `papel`, when given, receives the paper the print then has (the sheet's
// own after a cancel or for a paper without a code).
bool ImprimeComDialogo(const planilha::Pasta& pasta, int folha, bool mostraDialogo, QWidget* pai,
                       int* papel = nullptr);

}  // namespace ledra::ui
