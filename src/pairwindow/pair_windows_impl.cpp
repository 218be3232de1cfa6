#include <memory>

#include "pairwindow/form_preview.h"

namespace dorvalin {

namespace {

// Each request opens a FormPreview of its own, modal over the main window.
class PairWindowsImpl : public PairWindows {
 public:
  PairWindowsImpl(QWidget* owner, EditorModel& model, Engine& engine)
      : m_owner(owner), m_model(model), m_engine(engine) {}

  void ShowPairList() override {
    FormPreview window(m_owner, m_model, m_engine);
    window.FillList();
    window.exec();
  }

  void ShowPreviewActions(std::vector<PreviewEntry> entries) override {
    FormPreview window(m_owner, m_model, m_engine);
    window.ShowPreviewActions(std::move(entries));
  }

  void ViewLog() override { dorvalin::ViewLog(m_owner, m_model, m_engine); }

 private:
  QWidget* m_owner;
  EditorModel& m_model;
  Engine& m_engine;
};

}  // namespace

std::unique_ptr<PairWindows> MakePairWindows(QWidget* owner, EditorModel& model, Engine& engine) {
  return std::make_unique<PairWindowsImpl>(owner, model, engine);
}

}  // namespace dorvalin
