#include "views/ResultGraphLauncher.h"

#include <QListWidget>
#include <algorithm>

#include "board/window/RCWADlg.h"
#include "views/Grtest5Dlg.h"

int CBoardResultList::GetResultFileCount() const
{
    return m_board.m_listResults ? m_board.m_listResults->count() : 0;
}

QString CBoardResultList::GetResultFile(int index) const
{
    QListWidgetItem* item = m_board.m_listResults ? m_board.m_listResults->item(index) : nullptr;
    return item ? item->text() : QString();
}

void CBoardResultList::RemoveResultFile(int index)
{
    if (m_board.m_listResults)
        delete m_board.m_listResults->takeItem(index);
    m_board.m_nResultFiles = std::max(m_board.m_nResultFiles - 1, 0);
    m_board.SetControlText(1050, QString::asprintf("%d File(s)", m_board.m_nResultFiles));
}

int OpenResultGraph(CRCWADlg& board)
{
    CBoardResultList list(board);
    CGrtest5Dlg dlg(&list, &board);
    return dlg.exec();
}
