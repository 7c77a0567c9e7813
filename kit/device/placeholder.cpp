// the terminal device
