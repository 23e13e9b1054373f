// The update package reader (not built yet).
