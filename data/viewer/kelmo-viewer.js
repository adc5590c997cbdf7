// Wires the photo viewer to the album's pages (the script comes with the viewer's own branch).
