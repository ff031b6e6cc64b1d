#pragma once

namespace tv {

// Why an operation did not do what was asked. Code that detects a failure returns one of these;
// the code that talks to the user tells its text, so every text lives in FailureText alone.
enum class Failure {
    LoadImage,
    UnableToOpen,
    // Not a failure of the load, which goes on with every page as a layer; told all the same.
    NoLayerCount,
    LayerImages,
    LayerLabel,
    AddLayer,
    UnableToSave,
    SaveImage,
    SaveLabel,
    GrowPage,
    OpenDocument,
    WindowAgent,
    CreateLayer,
    UndoImage,
    UndoAgent,
    OutputImage,
    OutputAgent,
    // Refusals of the layer window's operations; the page stays as it was.
    InsertLayerMaximum,
    DeleteLayer,
    MoveLayerDown,
    MoveLayerUp,
    NoLayerToMergeDown,
    NoLayerToMerge,
};

// The exact text the user is told for a failure.
constexpr const char* FailureText(Failure failure) {
    switch (failure) {
        case Failure::LoadImage:
            return "Load image failed.";
        case Failure::UnableToOpen:
            return "Unable to open file";
        case Failure::NoLayerCount:
            return "Loading images without number of layer attribute.";
        case Failure::LayerImages:
            return "Failed to load layer images.";
        case Failure::LayerLabel:
            return "Failed to load layer label.";
        case Failure::AddLayer:
            return "Add layer failed.";
        case Failure::UnableToSave:
            return "Unable to save file.";
        case Failure::SaveImage:
            return "Save image failed.";
        case Failure::SaveLabel:
            return "Save label failed.";
        case Failure::GrowPage:
            return "Not enough memory to enlarge the page. The page keeps its size.";
        case Failure::OpenDocument:
            return "Failed to open document.";
        case Failure::WindowAgent:
            return "Failed to create graphic drawing context.";
        case Failure::CreateLayer:
            return "Failed to create layer.";
        case Failure::UndoImage:
            return "Failed to create undo image.";
        case Failure::UndoAgent:
            return "Failed to create undo draw agent.";
        case Failure::OutputImage:
            return "Failed to create output image.";
        case Failure::OutputAgent:
            return "Failed to create output draw agent.";
        case Failure::InsertLayerMaximum:
            return "Can't insert layer. Maximum reached.";
        case Failure::DeleteLayer:
            return "Can't delete layer.";
        case Failure::MoveLayerDown:
            return "Can't move layer down.";
        case Failure::MoveLayerUp:
            return "Can't move layer up.";
        case Failure::NoLayerToMergeDown:
            return "No layer to be merged down.";
        case Failure::NoLayerToMerge:
            return "No layer to be merged.";
    }
    return "";
}

}  // namespace tv
