// tallowin: the desktop assistant's main window.
#include <cstdio>
#include <memory>

#include <wx/app.h>
#include <wx/stdpaths.h>

#include "app/base_template_dlg.h"
#include "platform/platform.h"
#include "platform/x11/x11_platform.h"

namespace tallowin {

class CBaseTemplateApp : public wxApp {
 public:
  bool OnInit() override {
    // The toolkit has connected to the display by now; the platform's own
    // connection comes second, so the toolkit keeps its error handling.
    platform_ = OpenX11Platform();
    if (!platform_) return false;
    platformScope_ = std::make_unique<ScopedPlatform>(*platform_);
    // Waits between clicks keep the window alive.
    platform_->SetMessagePump([] { wxTheApp->Yield(true); });
    SetAppName("tallowin");
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // The toolkit owns and destroys its top-level windows.
    auto* window = new CBaseTemplateDlg(CBaseTemplateDlg::Options{});
    // --position=X,Y places the window, for a start beside the game.
    for (int i = 1; i < argc; ++i) {
      int x = 0, y = 0;
      const wxString arg = argv[i];
      if (arg.StartsWith("--position=") &&
          std::sscanf(arg.Mid(11).utf8_string().c_str(), "%d,%d", &x, &y) == 2)
        window->Move(x, y);
    }
    window->Show();
    return true;
  }

  int OnExit() override {
    platformScope_.reset();
    platform_.reset();
    return wxApp::OnExit();
  }

 private:
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<ScopedPlatform> platformScope_;
};

}  // namespace tallowin

wxIMPLEMENT_APP(tallowin::CBaseTemplateApp);
