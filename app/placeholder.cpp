// placeholder until the application classes arrive
