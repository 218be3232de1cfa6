// The widget-free state of the main window.
