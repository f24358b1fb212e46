#include "app/offline_mode_start.h"

#include "shell/application.h"
#include "shell/frm_service.h"
#include "ui/loop.h"

void OfflineTestmodusVorbereiten(shell::Anwendung& a) {
    ui::Loop& loop = a.Loop();
    loop.At(loop.clock().NowMs() + 1500, [&a] {
        shell::frmService& h = a.Fenster<shell::frmService>();
        // Not through ClickByUser: a start-up notice may still stand in front.
        if (h.mnuofflinemode.OnClick) h.mnuofflinemode.OnClick();
    });
}
